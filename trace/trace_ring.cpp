#include "trace/trace_ring.h"

#include <array>

#include "app/durnax.h"
#include "store/xms_store.h"

namespace durnax {

void FlushTraceRing(Durnax& d) {
  // Nothing records into the ring while no trace runs; the flags stay clear.
  d.traceStore.ringFirstHalfFull = false;
  d.traceStore.ringSecondHalfFull = false;
}

void ClearTraceStore(Durnax& d) {
  const bool capture = d.config.CaptureFlag;
  d.config.CaptureFlag = false;
  LinkState& l = d.link;
  l.TraceRingIndex = 0;
  std::fill_n(l.TraceRing.begin(), kTraceRingHalf, TraceRecord{});
  TraceStoreState& s = d.traceStore;
  if (s.handle != 0) {
    std::array<std::uint8_t, kTraceRingHalf * TraceRecord::kBytes> half{};
    for (int i = 0; i < kTraceRingHalf; ++i) {
      const auto bytes = EncodeTraceRecord(l.TraceRing[i]);
      std::copy(bytes.begin(), bytes.end(), half.begin() + i * TraceRecord::kBytes);
    }
    for (s.writePos = 0; s.writePos < s.sizeBytes; s.writePos += half.size())
      XmsStore(d, half.data(), s.handle, s.writePos, half.size());
  }
  s.writePos = 0;
  d.config.CaptureFlag = capture;
}

int PcTraceState(const Durnax&) {
  return 1;
}

}  // namespace durnax

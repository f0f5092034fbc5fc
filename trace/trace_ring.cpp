#include "trace/trace_ring.h"

#include <algorithm>
#include <array>

#include "store/xms_store.h"
#include "trace/trace_context.h"

namespace durnax {

void FlushTraceRing(TraceContext& d) {
  // Nothing records into the ring while no trace runs; the flags stay clear.
  d.link.ringFirstHalfFull = false;
  d.link.ringSecondHalfFull = false;
}

void ClearTraceStore(TraceContext& d) {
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

int PcTraceState(const TraceContext&) {
  return 1;
}

}  // namespace durnax

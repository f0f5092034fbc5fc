#include "trace/trace_ring.h"

#include <array>

#include "app/durnax.h"
#include "store/xms_store.h"
#include "ui/message_box.h"

namespace durnax {
namespace {

constexpr const char* kNoStore = "no trace store (not enough extended memory)";

std::array<std::uint8_t, kTracePageBytes> EncodeRingHalf(const LinkState& l, int first) {
  std::array<std::uint8_t, kTracePageBytes> page{};
  for (int i = 0; i < kTraceRingHalf; ++i) {
    const auto r = EncodeTraceRecord(l.TraceRing[first + i]);
    for (int b = 0; b < TraceRecord::kBytes; ++b) page[i * TraceRecord::kBytes + b] = r[b];
  }
  return page;
}

}  // namespace

bool TraceStoreHeld(Durnax& d) {
  TraceStoreState& s = d.traceStore;
  // A store set to fewer than 16 KB rounds down to no page at all.
  if (s.handle == 0 || s.sizeBytes < kTracePageBytes) return false;
  // A driver failure releases every block; the store's handle is then no longer the store's
  // and must not be written, whatever the driver later hands out under that number.
  for (int i = 1; i <= d.xms.xmsHandleCount; ++i)
    if (d.xms.xmsHandles[i] == s.handle) return true;
  s.handle = 0;
  return false;
}

void StoreTracePage(Durnax& d, const std::uint8_t* page) {
  TraceStoreState& s = d.traceStore;
  XmsStore(d, page, s.handle, s.writePos, kTracePageBytes);
  s.writePos += kTracePageBytes;
  if (s.writePos >= s.sizeBytes) s.writePos = 0;
}

void FlushTraceRing(Durnax& d) {
  TraceStoreState& s = d.traceStore;
  if (!(s.ringFirstHalfFull || s.ringSecondHalfFull) || !TraceStoreHeld(d)) return;
  if (s.ringFirstHalfFull) {
    s.ringFirstHalfFull = false;
    StoreTracePage(d, EncodeRingHalf(d.link, 0).data());
  }
  if (s.ringSecondHalfFull) {
    s.ringSecondHalfFull = false;
    StoreTracePage(d, EncodeRingHalf(d.link, kTraceRingHalf).data());
  }
}

void ClearTraceStore(Durnax& d) {
  if (!TraceStoreHeld(d)) return;
  TraceStoreState& s = d.traceStore;
  const bool capture = d.config.CaptureFlag;
  d.config.CaptureFlag = false;
  d.link.TraceRingIndex = 0;
  for (int i = 0; i < kTraceRingHalf; ++i) d.link.TraceRing[i] = TraceRecord{};
  // A half still waiting for the flush belongs to what is cleared: stored later, it would
  // stand as the first page of the next recording.
  s.ringFirstHalfFull = false;
  s.ringSecondHalfFull = false;
  static const std::array<std::uint8_t, kTracePageBytes> kEmptyPage{};
  s.writePos = 0;
  do {
    StoreTracePage(d, kEmptyPage.data());
  } while (s.writePos != 0);
  d.config.CaptureFlag = capture;
}

int PcTraceState(const Durnax& d) {
  return d.trace.slow.slowTraceState;
}

bool TellNoTraceStore(Durnax& d) {
  if (TraceStoreHeld(d)) return false;
  d.trace.noStoreTold = true;
  ShowWarning(d, kNoStore, true);
  return true;
}

}  // namespace durnax

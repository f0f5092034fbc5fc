#include "trace/trace_ring.h"

#include <array>
#include <string>

#include "store/xms_store.h"
#include "trace/trace_context.h"
#include "ui/message_box.h"

namespace durnax {
namespace {

// What the rest of the program keeps of the extended memory beside the trace store.
constexpr std::uint32_t kTraceStoreReserveKb = 256;

// Why there is no store. A size set below the smallest store leaves none whatever the
// memory; telling the user to find more memory would send him the wrong way.
std::string NoStoreText(const TraceStoreState& s) {
  if (std::uint64_t{s.sizeKb} * 1024 < kTraceStoreStepBytes)
    return "no trace store (TRACEBUFFERSIZE " + std::to_string(s.sizeKb) +
           " is below the smallest store, " + std::to_string(kTraceStoreStepBytes / 1024) + " KB)";
  return "no trace store (not enough extended memory)";
}

std::array<std::uint8_t, kTracePageBytes> EncodeRingHalf(const LinkState& l, int first) {
  std::array<std::uint8_t, kTracePageBytes> page{};
  for (int i = 0; i < kTraceRingHalf; ++i) {
    const auto r = EncodeTraceRecord(l.TraceRing[first + i]);
    for (int b = 0; b < TraceRecord::kBytes; ++b) page[i * TraceRecord::kBytes + b] = r[b];
  }
  return page;
}

}  // namespace

void ReserveTraceStore(TraceContext& d) {
  std::uint16_t largest = 0, total = 0;
  XmsQueryFree(d, largest, total);
  if (largest > 320) {
    std::uint32_t available = largest - kTraceStoreReserveKb;
    if (available < d.traceStore.sizeKb) d.traceStore.sizeKb = available;
    d.traceStore.handle = XmsAllocate(d, static_cast<std::uint16_t>(d.traceStore.sizeKb));
    d.traceStore.sizeBytes =
        d.traceStore.sizeKb * 1024 / kTraceStoreStepBytes * kTraceStoreStepBytes;
  }
  d.link.ringFirstHalfFull = false;
  d.link.ringSecondHalfFull = false;
  ClearTraceStore(d);
}

bool TraceStoreHeld(TraceContext& d) {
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

void StoreTracePage(TraceContext& d, const std::uint8_t* page) {
  TraceStoreState& s = d.traceStore;
  XmsStore(d, page, s.handle, s.writePos, kTracePageBytes);
  s.writePos += kTracePageBytes;
  if (s.writePos >= s.sizeBytes) s.writePos = 0;
}

void FlushTraceRing(TraceContext& d) {
  LinkState& l = d.link;
  if (!(l.ringFirstHalfFull || l.ringSecondHalfFull) || !TraceStoreHeld(d)) return;
  if (l.ringFirstHalfFull) {
    l.ringFirstHalfFull = false;
    StoreTracePage(d, EncodeRingHalf(l, 0).data());
  }
  if (l.ringSecondHalfFull) {
    l.ringSecondHalfFull = false;
    StoreTracePage(d, EncodeRingHalf(l, kTraceRingHalf).data());
  }
}

void ClearTraceStore(TraceContext& d) {
  if (!TraceStoreHeld(d)) return;
  TraceStoreState& s = d.traceStore;
  const bool capture = d.config.CaptureFlag;
  d.config.CaptureFlag = false;
  d.link.TraceRingIndex = 0;
  for (int i = 0; i < kTraceRingHalf; ++i) d.link.TraceRing[i] = TraceRecord{};
  // A half still waiting for the flush belongs to what is cleared: stored later, it would
  // stand as the first page of the next recording.
  d.link.ringFirstHalfFull = false;
  d.link.ringSecondHalfFull = false;
  static const std::array<std::uint8_t, kTracePageBytes> kEmptyPage{};
  s.writePos = 0;
  do {
    StoreTracePage(d, kEmptyPage.data());
  } while (s.writePos != 0);
  d.config.CaptureFlag = capture;
}

int PcTraceState(const TraceContext& d) {
  return d.trace.slow.slowTraceState;
}

bool TellNoTraceStore(TraceContext& d) {
  if (TraceStoreHeld(d)) return false;
  d.trace.noStoreTold = true;
  ShowWarning(d, NoStoreText(d.traceStore), true);
  return true;
}

}  // namespace durnax

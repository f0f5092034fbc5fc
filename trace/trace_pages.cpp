#include "trace/trace_pages.h"

#include "store/xms_store.h"
#include "trace/trace_context.h"
#include "trace/trace_ring.h"

namespace durnax {

void LoadPage(TraceContext& d, std::uint32_t page) {
  TraceDataRange& r = d.trace.data;
  r.readPos.page = page;
  if (!TraceStoreHeld(d)) {
    r.page.fill(TraceRecord{});
    return;
  }
  // The diagram reads every page once per curve on every redraw: the bytes land in a buffer
  // that is kept, not cleared first, and are taken apart record by record.
  XmsLoad(d, r.pageBytes.data(), d.traceStore.handle, page, kTracePageBytes);
  for (int i = 0; i < kTraceRingHalf; ++i)
    r.page[i] = DecodeTraceRecord(r.pageBytes.data() + i * TraceRecord::kBytes);
}

void NextPage(TraceContext& d) {
  std::uint32_t next = d.trace.data.readPos.page + kTracePageBytes;
  if (next >= d.traceStore.sizeBytes) next = 0;
  LoadPage(d, next);
}

bool NextDataPage(TraceContext& d, bool first, bool& last) {
  last = true;
  if (!TraceStoreHeld(d)) return false;
  TraceDataRange& r = d.trace.data;
  // Every page once at most, however the range was left.
  for (std::uint32_t seen = 0; seen < d.traceStore.sizeBytes; seen += kTracePageBytes) {
    if (first) {
      r.readPos = r.dataStart;
      LoadPage(d, r.dataStart.page);
      first = false;
    } else {
      NextPage(d);
    }
    last = r.readPos.page == r.dataEnd.page;
    if (r.page[0].variable != 0) return true;
    if (last) return false;
  }
  return false;
}

void ForEachDataRecord(TraceContext& d, const std::function<void(const TraceRecord&)>& visit) {
  bool last = false;
  for (bool first = true; !last; first = false) {
    // No data page is left once the walk reports none.
    if (!NextDataPage(d, first, last)) break;
    for (const TraceRecord& r : d.trace.data.page)
      if (r.variable != 0) visit(r);
  }
}

void FindTraceData(TraceContext& d) {
  if (!TraceStoreHeld(d)) return;
  LinkState& l = d.link;
  TraceStoreState& s = d.traceStore;
  if (l.TraceRingIndex != 0) {
    FlushTraceRing(d);
    const int end = l.TraceRingIndex < kTraceRingHalf ? kTraceRingHalf : kTraceRingSize;
    for (int i = l.TraceRingIndex; i < end; ++i) l.TraceRing[i] = TraceRecord{};
    (end == kTraceRingHalf ? l.ringFirstHalfFull : l.ringSecondHalfFull) = true;
    FlushTraceRing(d);
    l.TraceRingIndex = 0;
  }
  TraceDataRange& r = d.trace.data;
  r.dataStart = StorePos{s.writePos, 0};
  r.dataEnd =
      StorePos{(s.writePos == 0 ? s.sizeBytes : s.writePos) - kTracePageBytes, kTraceRingHalf - 1};
  r.readPos = r.dataStart;
  LoadPage(d, r.readPos.page);
  while (r.page[0].variable == 0 && r.readPos.page != r.dataEnd.page) NextPage(d);
  r.dataStart = StorePos{r.readPos.page, 0};
}

}  // namespace durnax

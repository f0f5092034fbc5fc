#include "diagram/diagram_search.h"

#include <cstdint>

#include "diagram/data_time.h"
#include "diagram/diagram_context.h"
#include "platform/draw/graphics_library.h"
#include "trace/trace_pages.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

// A page number that is no page of the store (a scale file from another store size, say)
// would read beyond the block: such a search starts at the data instead.
std::uint32_t SoundPage(const DiagramContext& d, std::uint32_t page) {
  if (page % kTracePageBytes != 0 || page >= d.traceStore.sizeBytes)
    return d.trace.data.dataStart.page;
  return page;
}

// A search ends at the end of the data at the latest; a range that no longer matches the
// store (a cleared store, another recording) could miss that position, so no search reads
// more pages than the store holds, plus the one it started in.
std::uint32_t PageLimit(const DiagramContext& d) {
  return d.traceStore.sizeBytes / kTracePageBytes + 1;
}

// Clears the results of the last search; without a store there is nothing to search, and
// the search has reached the end at once.
bool StartSearch(DiagramContext& d) {
  d.diagram.recordFound = false;
  d.diagram.dataEndReached = !TraceStoreHeld(d);
  return !d.diagram.dataEndReached;
}

void Found(DiagramContext& d, const TraceRecord& r) {
  d.diagram.foundValue = r.value;
  d.diagram.foundTime = static_cast<std::int32_t>(r.time);
  d.diagram.recordFound = true;
}

// Runs `matches` over the records forward from the cursor until one matches or the end of
// the data has been examined; the cursor is left after the record found. A page is scanned
// in one loop up to the end of the data, if that lies on it: the diagram reads the whole
// store this way for every curve it draws.
template <typename Matches>
void SearchForward(DiagramContext& d, Matches matches) {
  if (!StartSearch(d)) return;
  DiagramState& s = d.diagram;
  TraceDataRange& r = d.trace.data;
  if (r.readPos.index < 0) r.readPos.index = 0;
  // A cursor left after the last record stays there: the pages after the data's end hold
  // its oldest records, and a search must not walk on into them.
  if (r.readPos.page == r.dataEnd.page && r.readPos.index > r.dataEnd.index) {
    s.dataEndReached = true;
    return;
  }
  std::uint32_t pages = 0;
  for (;;) {
    if (r.readPos.index >= kTraceRingHalf) {
      if (++pages > PageLimit(d)) {
        s.dataEndReached = true;
        return;
      }
      r.readPos.index = 0;
      NextPage(d);
    }
    const bool endHere = r.readPos.page == r.dataEnd.page && r.readPos.index <= r.dataEnd.index &&
                         r.dataEnd.index < kTraceRingHalf;
    const int stop = endHere ? r.dataEnd.index : kTraceRingHalf - 1;
    for (int i = r.readPos.index; i <= stop; ++i) {
      if (matches(r.page[i])) {
        Found(d, r.page[i]);
        s.dataEndReached = endHere && i == stop;
        r.readPos.index = static_cast<std::int16_t>(i + 1);
        return;
      }
    }
    r.readPos.index = static_cast<std::int16_t>(stop + 1);
    if (endHere) {
      s.dataEndReached = true;
      return;
    }
  }
}

}  // namespace

void ResetDiagram(DiagramContext& d) {
  d.diagram.paneCount = 0;
  d.diagram.panes[0] = DefaultPane();
}

void InitPane(DiagramContext& d, int i) {
  if (i < 0 || i > kMaxPanes) return;
  DiagramPane& p = d.diagram.panes[i];
  const DiagramPane& t = d.diagram.panes[0];
  p.timeStart = t.timeStart;
  p.timeEnd = t.timeEnd;
  p.timeStep = t.timeStep;
  p.timeUnit = t.timeUnit;
  p.paneMode = kPaneOverTime;
  // Pane 0 is never shown; it keeps the whole area. Before the first pane is counted the
  // new pane is laid out as the only one.
  const int count = d.diagram.paneCount < 1 ? 1 : d.diagram.paneCount;
  const int h = (GraphicsLibrary::maxY() - 40) / count;
  p.top = static_cast<std::int16_t>(i == 0 ? 20 : (i - 1) * h + 20);
  p.bottom = static_cast<std::int16_t>(i == 0 ? GraphicsLibrary::maxY() - 20 : p.top + h - 1);
  p.startPage = d.trace.data.dataStart.page;
  p.yMax = 100;
  p.yMin = 0;
  p.yStep = 25;
  for (int c = 1; c <= 4; ++c) p.curves[c] = 0;
}

void PrepareDiagramData(DiagramContext& d) {
  FindTraceData(d);
  const TraceDataRange& r = d.trace.data;
  d.diagram.dataStartTime = TraceStoreHeld(d) ? static_cast<std::int32_t>(r.page[0].time) : 0;
  for (int i = 0; i <= d.diagram.paneCount && i <= kMaxPanes; ++i) FindPaneStartPage(d, i);
}

bool CurveDefined(const DiagramContext& d, const DiagramPane& pane, int c) {
  if (c < 1 || c > 4) return false;
  const int v = pane.curves[c];
  return v > 0 && v < Configuration::kVariables && !d.config.variableDefs[v].name.empty();
}

void PrevPage(DiagramContext& d) {
  const std::uint32_t page = d.trace.data.readPos.page;
  if (d.traceStore.sizeBytes < kTracePageBytes) return LoadPage(d, 0);
  LoadPage(d, page == 0 ? d.traceStore.sizeBytes - kTracePageBytes : page - kTracePageBytes);
}

void NextOfVariable(DiagramContext& d, int v) {
  SearchForward(d, [v](const TraceRecord& r) { return r.variable == v; });
}

void PrevOfVariable(DiagramContext& d, int v) {
  if (!StartSearch(d)) return;
  DiagramState& s = d.diagram;
  TraceDataRange& r = d.trace.data;
  if (r.readPos.index > kTraceRingHalf - 1) r.readPos.index = kTraceRingHalf - 1;
  // Before the first record the store holds the newest records: the search ends there.
  if (r.readPos.page == r.dataStart.page && r.readPos.index < r.dataStart.index) {
    s.dataEndReached = true;
    return;
  }
  std::uint32_t pages = 0;
  for (;;) {
    if (r.readPos.index < 0) {
      if (++pages > PageLimit(d)) {
        s.dataEndReached = true;
        return;
      }
      r.readPos.index = kTraceRingHalf - 1;
      PrevPage(d);
    }
    const bool startHere = r.readPos.page == r.dataStart.page &&
                           r.readPos.index >= r.dataStart.index && r.dataStart.index >= 0;
    const int stop = startHere ? r.dataStart.index : 0;
    for (int i = r.readPos.index; i >= stop; --i) {
      if (r.page[i].variable == v) {
        Found(d, r.page[i]);
        s.dataEndReached = startHere && i == stop;
        r.readPos.index = static_cast<std::int16_t>(i - 1);
        return;
      }
    }
    r.readPos.index = static_cast<std::int16_t>(stop - 1);
    if (startHere) {
      s.dataEndReached = true;
      return;
    }
  }
}

void NextOfPane(DiagramContext& d, const DiagramPane& pane, int& curve) {
  SearchForward(d, [&pane, &curve](const TraceRecord& r) {
    const int low = r.variable & 0xFF;
    if (low == 0) return false;
    bool match = false;
    for (int c = 1; c <= 4; ++c) {
      if (pane.curves[c] == low) {
        curve = c;
        match = true;
      }
    }
    return match;
  });
}

void FindPaneStart(DiagramContext& d, const DiagramPane& pane, int v) {
  TraceDataRange& r = d.trace.data;
  r.readPos.index = 0;
  LoadPage(d, SoundPage(d, pane.startPage));
  // Every search that goes on has found a record: a store's worth of records bounds the walk
  // even over a range that no longer matches the store.
  std::uint32_t records = d.traceStore.sizeBytes / TraceRecord::kBytes + 1;
  do {
    PrevOfVariable(d, v);
    if (records-- == 0) {
      d.diagram.recordFound = false;
      d.diagram.dataEndReached = true;
    }
  } while (!(TimeSinceStart(d.diagram.foundTime, d.diagram.dataStartTime) < pane.timeStart) &&
           !d.diagram.dataEndReached);
}

void FindPaneStartPage(DiagramContext& d, int i) {
  if (i < 0 || i > kMaxPanes) return;
  DiagramPane& p = d.diagram.panes[i];
  const TraceDataRange& r = d.trace.data;
  auto beforeStart = [&] {
    const auto first = static_cast<std::int32_t>(r.page[0].time);
    return TimeSinceStart(first, d.diagram.dataStartTime) < p.timeStart;
  };
  bool last = false;
  bool held = NextDataPage(d, true, last);
  while (held && beforeStart() && !last) held = NextDataPage(d, false, last);
  p.startPage = held ? r.readPos.page : r.dataStart.page;
}

}  // namespace durnax

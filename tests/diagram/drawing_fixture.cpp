/*
 * Sets up a started program with a 32 KB trace store and a reset diagram, then lets tests give
 * variables formats, fill the store with records and lay out one pane before drawing. The tests
 * call these in the order define, record, onePane, so the diagram data is prepared before the
 * pane's start page is found.
 */
#include "tests/diagram/drawing_fixture.h"

#include <algorithm>

#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "graphics/graphics_screen.h"
#include "store/xms_store.h"

namespace durnax::testing {

DrawingFixture::DrawingFixture() : store(32) {
  PrepareGraphics(d());
  GraphicsStart(d());
  ResetDiagram(d());
}

void DrawingFixture::define(int v, const std::string& name, double factor, double offset,
                            const std::string& unit, int valueType) {
  Configuration& c = d().config;
  // Each variable gets its own format, 10 + v, so variable 1 uses format 11 and defining one never
  // rescales another.
  const int format = 10 + v;
  c.variableDefs[v].name = name;
  c.variableDefs[v].formatIndex = static_cast<std::uint8_t>(format);
  FormatDef& f = c.formatDefs[format];
  f.factor = Real6::FromDouble(factor);
  f.offset = Real6::FromDouble(offset);
  f.unit = unit;
  f.valueType = static_cast<std::int16_t>(valueType);
}

void DrawingFixture::record(const std::vector<TraceRecord>& records) {
  TraceStoreState& s = d().traceStore;
  // The buffer spans the whole store, so every byte after the last record is written as zero.
  std::vector<std::uint8_t> bytes(s.sizeBytes, 0);
  for (std::size_t i = 0; i < records.size(); ++i) {
    TraceRecord r = records[i];
    // Adding baseTime to a relative time of 3 gives 500003 on the trace clock by default.
    r.time += baseTime;
    const auto b = EncodeTraceRecord(r);
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * b.size()));
  }
  XmsStore(d(), bytes.data(), s.handle, 0, s.sizeBytes);
  s.writePos = 0;
  PrepareDiagramData(d());
}

void DrawingFixture::onePane(double yMin, double yMax, double yStep, std::int32_t timeEnd,
                             std::int32_t timeStep) {
  DiagramState& s = d().diagram;
  s.paneCount = 1;
  InitPane(d(), 1);
  DiagramPane& p = pane();
  p.yMin = Real6::FromDouble(yMin);
  p.yMax = Real6::FromDouble(yMax);
  p.yStep = Real6::FromDouble(yStep);
  p.timeStart = 0;
  p.timeEnd = timeEnd;
  p.timeStep = timeStep;
  FindPaneStartPage(d(), 1);
}

void DrawingFixture::redraw() {
  // Clearing first keeps earlier drawing out of the pixels the test reads back.
  d().graphics.library.clearDevice();
  RedrawDiagram(d());
}

}  // namespace durnax::testing

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "link/trace_record.h"
#include "tests/trace/trace_store_fixture.h"

namespace durnax::testing {

// A started-up program on the graphics screen with a trace store of four pages, a few
// variables of known formats and one pane over time.
class DrawingFixture {
 public:
  // Times of records are given relative to the first record of the data.
  static constexpr std::uint32_t kBaseTime = 500000;

  DrawingFixture();

  Durnax& d() { return store.d(); }
  DiagramPane& pane(int i = 1) { return d().diagram.panes[i]; }
  std::uint8_t px(int x, int y) { return store.ui.machine().vga.pixel(x, y); }
  const VgaPlanes& screen() { return store.ui.machine().vga; }

  // Variable v named `name` with physical = (raw - offset) x factor and the unit.
  void define(int v, const std::string& name, double factor = 1.0, double offset = 0.0,
              const std::string& unit = "", int valueType = 0);
  // Writes the records into the store from its oldest page on (times relative to baseTime)
  // and prepares the diagram's data range as opening the diagram does.
  void record(const std::vector<TraceRecord>& records);
  // One shown pane over time from 0 to `timeEnd` (0.1 ms) with the value axis min..max.
  void onePane(double yMin, double yMax, double yStep, std::int32_t timeEnd = 20,
               std::int32_t timeStep = 1);
  // Clears the screen and draws the diagram.
  void redraw();

  TraceStoreFixture store;
  // Where the trace clock stood at the first record.
  std::uint32_t baseTime = kBaseTime;
};

}  // namespace durnax::testing

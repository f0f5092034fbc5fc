#include <algorithm>

#include "config/physical_values.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "diagram/nice_scale.h"
#include "trace/trace_pages.h"

namespace durnax {
namespace {

// The width NiceScale lays the horizontal axis of an X-Y pane out for.
constexpr int kXyAxisPixels = 590;

struct RawRange {
  bool found = false;
  std::int32_t min = 10000000;
  std::int32_t max = -1000000;
};

// The smallest and largest raw value of v over the whole data, not only the pane's window.
RawRange ScanVariable(DiagramContext& d, int v) {
  TraceDataRange& r = d.trace.data;
  // The search reads the page buffer at the cursor, so the first page is loaded with it.
  LoadPage(d, r.dataStart.page);
  r.readPos = r.dataStart;
  RawRange range;
  do {
    NextOfVariable(d, v);
    if (d.diagram.recordFound) {
      range.found = true;
      range.min = std::min(range.min, d.diagram.foundValue);
      range.max = std::max(range.max, d.diagram.foundValue);
    }
  } while (!d.diagram.dataEndReached);
  return range;
}

}  // namespace

void OptimiseY(DiagramContext& d, int i) {
  if (i < 0 || i > kMaxPanes) return;
  DiagramPane& pane = d.diagram.panes[i];
  const Configuration& config = d.config;
  Real6 low = Real6::FromDouble(1.0e20);
  Real6 high = Real6::FromDouble(-1.0e20);
  bool anyValue = false;
  for (int c = 1; c <= 4; ++c) {
    if (!CurveDefined(d, pane, c)) continue;
    const int v = pane.curves[c];
    const RawRange raw = ScanVariable(d, v);
    if (!raw.found) continue;
    anyValue = true;
    Real6 a = VariableToPhysical(config, static_cast<std::uint16_t>(raw.min), v);
    Real6 b = VariableToPhysical(config, static_cast<std::uint16_t>(raw.max), v);
    if (c == 1 && pane.paneMode == kPaneXy) {
      if (a == b) {
        b += 1;
        a -= 1;
      }
      anyValue = false;
      Real6 step;
      NiceScale(kXyAxisPixels, a, b, step);
      pane.xMin = a;
      pane.xMax = b;
      pane.xStep = step;
    } else {
      // a may exceed b: an unsigned format's raw values past 32767 read as negative.
      low = std::min({low, a, b});
      high = std::max({high, a, b});
    }
  }
  if (!anyValue) return;
  if (high - low < 2) {
    high = low + 2;
    low = low - 2;
  }
  Real6 step;
  NiceScale((d.graphics.maxY - 40) / std::max(d.diagram.paneCount, 1), low, high, step);
  pane.yMin = low;
  pane.yMax = high;
  pane.yStep = step;
}

}  // namespace durnax

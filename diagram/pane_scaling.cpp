#include <algorithm>
#include <cstdint>

#include "diagram/data_time.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"

namespace durnax {
namespace {

// Pixels are kept within the range that line coordinates of the screen can take, so that a
// point far outside the pane still gives a line that clipping cuts at the pane's edge.
constexpr std::int32_t kPixelLimit = 32000;

std::int32_t LimitPixels(std::int64_t p) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(p, -kPixelLimit, kPixelLimit));
}

// A step of 0 has no ticks of its own: the axis then asks NiceScale for them.
bool TooManyTicks(const Real6& range, const Real6& step) {
  if (step.isZero()) return false;
  const Real6 ticks = range / step;
  return ticks > kMaxAxisTicks || ticks < -kMaxAxisTicks;
}

}  // namespace

PaneScale PaneScaling(const DiagramContext& d, const DiagramPane& pane) {
  PaneScale s;
  s.yMin = pane.yMin;
  s.yRange = pane.yMax - pane.yMin;
  s.height = static_cast<std::int16_t>(pane.bottom - pane.top);
  const Real6 width = d.graphics.maxX - kPlotLeft;
  if (pane.paneMode == kPaneXy) {
    s.xScale = width / (pane.xMax - pane.xMin);
    s.x0 = RoundToLong(pane.xMin * s.xScale);
  } else {
    s.xScale = width / Real6(std::int64_t{pane.timeEnd} - pane.timeStart);
    s.x0 = RoundToLong(Real6(pane.timeStart) * s.xScale);
  }
  return s;
}

std::int16_t ValueToY(const Real6& value, const PaneScale& scale) {
  static const Real6 kLimit = kPixelLimit;
  Real6 r = (value - scale.yMin) / scale.yRange * scale.height;
  r = std::clamp(r, -kLimit, kLimit);
  return static_cast<std::int16_t>(RoundToLong(r));
}

std::int32_t TimeToX(const PaneScale& scale, std::int32_t time, std::int32_t dataStartTime) {
  const Real6 sinceStart = TimeSinceStart(time, dataStartTime);
  return LimitPixels(std::int64_t{RoundToLong(sinceStart * scale.xScale)} - scale.x0);
}

std::int32_t ValueToX(const PaneScale& scale, const Real6& value) {
  return LimitPixels(std::int64_t{RoundToLong(value * scale.xScale)} - scale.x0);
}

bool PaneScaleValid(const DiagramPane& pane) {
  if (pane.yMax == pane.yMin || !(pane.yStep > 0)) return false;
  if (TooManyTicks(pane.yMax - pane.yMin, pane.yStep)) return false;
  if (pane.paneMode == kPaneXy)
    return pane.xMax != pane.xMin && !(pane.xStep < 0) &&
           !TooManyTicks(pane.xMax - pane.xMin, pane.xStep);
  const Real6 range = std::int64_t{pane.timeEnd} - pane.timeStart;
  return !range.isZero() && pane.timeStep >= 0 && !TooManyTicks(range, pane.timeStep);
}

}  // namespace durnax

/*
 * Lays out a bar gauge's ticks and unit-text row from its scale limits and step. It walks upward
 * from the multiple of the minor step found by truncating min / minor, moving pixelsPerMinor rows
 * per step. It keeps ticks inside the channel and marks whole multiples of the step as labelled
 * majors.
 */
#include "views/gauge_scale.h"

#include <algorithm>

#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr int kUnitRowBelowTop = 8;
constexpr int kLabelWidth = 5;

}  // namespace

GaugeScale LayOutGaugeScale(const Real6& min, const Real6& max, const Real6& step, int top) {
  const int bottom = top + kGaugeChannelHeight - 1;
  GaugeScale scale;
  scale.unitRow = top + kUnitRowBelowTop;
  if (!(step > 0) || !(max > min)) return scale;

  const Real6 minor = step / 5;
  const Real6 unitsPerPixel = (max - min) / (kGaugeChannelHeight - 1);
  const Real6 pixelsPerMinor = minor / unitsPerPixel;
  // Example: min 0, max 100, step 10 gives minor 2, about 0.741 units per pixel, and about 2.7
  // pixels per minor tick.
  if (pixelsPerMinor.toDouble() < kMinPixelsPerMinor) return scale;

  static const Real6 kNudge = Real6::FromDouble(1e-8);
  static const Real6 kWhole = Real6::FromDouble(1e-6);
  Real6 t = minor * Trunc(min / minor);
  // Row of value t, counted up from the bottom row where min lies; for a negative min the start
  // lies above min, inside the channel.
  Real6 p = Real6(bottom) - (t - min) / unitsPerPixel;
  int lastMajorRow = -1;
  for (int row = RoundToLong(p); row >= top; row = RoundToLong(p)) {
    if (row <= bottom) {
      // kNudge lifts a quotient such as 2.99999999 over the whole number, so the fraction test
      // treats it as whole.
      const Real6 q = Abs(t / step) + kNudge;
      if (q - Trunc(q) < kWhole) {
        scale.ticks.push_back({row, true, FormatRealCompact(t, kLabelWidth)});
        lastMajorRow = row;
      } else {
        scale.ticks.push_back({row, false, {}});
      }
    }
    t += minor;
    p -= pixelsPerMinor;
  }
  if (lastMajorRow >= 0) {
    // With 2.7 pixels per minor, the unit text sits 7 rows below the topmost label, capped at the
    // bottom row.
    const int below = RoundToLong(pixelsPerMinor * Real6::FromDouble(2.5));
    scale.unitRow = lastMajorRow + std::min(below, bottom - lastMajorRow);
  }
  return scale;
}

}  // namespace durnax

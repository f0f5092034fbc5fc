/*
 * Fits a tick step to min..max. It scales the range to one tick per 20 pixels, brings that into
 * 1..10 while keeping the power of ten, and snaps it to a round mantissa. It then moves min down
 * and max up to whole steps.
 */
#include "diagram/nice_scale.h"

namespace durnax {
void NiceScale(int pixels, Real6& min, Real6& max, Real6& step) {
  // A pane without height would divide by zero or, negative, never end the decade search.
  if (pixels < 1) pixels = 1;
  Real6 x = Abs(max - min) * Real6(20) / Real6(pixels);
  if (x.isZero()) x = 1;
  Real6 decade = 1;
  if (x < Real6(1)) {
    do {
      x *= Real6(10);
      decade /= Real6(10);
    } while (x <= Real6(1));
  }
  if (x > Real6(10)) {
    do {
      x /= Real6(10);
      decade *= Real6(10);
    } while (x >= Real6(10));
  }
  Real6 mantissa;
  // For example, x of 6.4 rounds to 6 and gives a step of 5 times the decade, while 8 gives 7.5.
  switch (RoundToLong(x)) {
    case 6:
      mantissa = 5;
      break;
    case 7:
    case 8:
      mantissa = Real6::FromDouble(7.5);
      break;
    case 9:
      mantissa = 10;
      break;
    default:
      mantissa = RoundToLong(x);
  }
  step = mantissa * decade;
  min = min < Real6(0) ? Trunc(min / step - Real6(1)) * step : Trunc(min / step) * step;
  max = max < Real6(0) ? Trunc(max / step) * step : Trunc(max / step + Real6(1)) * step;
}

}  // namespace durnax

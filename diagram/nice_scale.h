#pragma once
#include "platform/real6/real6.h"

namespace durnax {

// Turns min..max into round numbers with about one tick per 20 pixels: sets the step and
// widens the range to multiples of it.
void NiceScale(int pixels, Real6& min, Real6& max, Real6& step);

}  // namespace durnax

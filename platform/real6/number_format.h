#pragma once
#include <cstdint>
#include <string>

#include "platform/real6/real6.h"

namespace durnax {

// Decimal output as every screen writes numbers: right-aligned in a field of a minimum
// width. A number longer than the field is not cut.

// An integer: "   42" for (42, 5), "-7" for (-7, 1).
std::string IntText(std::int64_t value, int width);

// A real in fixed notation with `decimals` places (0: no decimal point), rounded to the
// nearest, halves away from zero; a value that rounds to 0 has no sign. Decimals are limited to
// 0..kMaxDecimals; a value that is not finite is written as "INF", "-INF" or "NAN".
std::string RealText(double value, int width, int decimals);
// The same for a real (exact: its double is the real itself).
inline std::string RealText(const Real6& value, int width, int decimals) {
  return RealText(value.toDouble(), width, decimals);
}
inline constexpr int kMaxDecimals = 40;

}  // namespace durnax

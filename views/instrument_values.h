#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace durnax {

// What the display screen writes and paints for one value; the screen draws the result.

// The bar gauge's deflection in pixels (0..134) for a raw value of variable v, with the
// variable's instrument scale: (raw - zero-count) x units-per-count, raw read as its format
// says; a format that is no number has no deflection.
int BarHeight(const Configuration& c, int v, std::int16_t raw);
inline constexpr int kBarFullHeight = 134;

// The rows to paint when a bar moves from `oldHeight` to `newHeight` above the base line
// `base`: the band between the two heights, light cyan when it grows, dark grey when it
// shrinks; nothing when it stands still.
struct BarBand {
  int top = 0, bottom = 0;  // rows, top <= bottom
  std::uint8_t colour = 0;
};
std::optional<BarBand> BarBandBetween(int base, int oldHeight, int newHeight);

// A value box's text: 8 characters, right-aligned. Whole numbers for a variable whose
// format shows no decimals, otherwise four significant digits (12.345 -> "   12.35").
// A value whose whole part needs more than 8 characters is written in exponent form, so
// that no digit of it is lost.
std::string BoxValueText(const Real6& physical, bool decimals);

// What a value box shows, and each row of a bits box, for a value that no frame has
// brought since the variable table was set up (its bar stays empty).
inline constexpr std::string_view kNotReceivedText = "--------";

}  // namespace durnax

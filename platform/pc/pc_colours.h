#pragma once
#include <cstdint>

namespace durnax {

// The 16 standard colours of the PC by number, on the text and the graphics screen.
namespace colour {
constexpr std::uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                       kBrown = 6, kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10,
                       kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14,
                       kWhite = 15, kBlink = 128;
}  // namespace colour

}  // namespace durnax

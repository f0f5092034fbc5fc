#pragma once
#include <cstdint>
#include <vector>

#include "platform/frontend/screen_image.h"

namespace durnax::testing {

// Reads back an 8-bit RGB PNG as the program writes it (filters None and Up), checking
// every chunk's CRC.
RgbImage DecodeOwnPng(const std::vector<std::uint8_t>& png);

// Whether the pixel shows PC colour `pcColour` of the default palette.
bool IsColour(const RgbImage& image, int x, int y, int pcColour);

}  // namespace durnax::testing

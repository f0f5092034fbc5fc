#pragma once
#include <cstdint>
#include <vector>

#include "platform/screen_image.h"

namespace durnax::testing {

// Reads back an 8-bit RGB PNG as the program writes it (filters None and Up); every chunk's
// checksum is checked. An empty picture when the file is not such a PNG.
RgbImage DecodeOwnPng(const std::vector<std::uint8_t>& png);

}  // namespace durnax::testing

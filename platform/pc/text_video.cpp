/*
 * Packs 4-bit pixel colours across four bit planes and supplies the default 16-colour palette on
 * the 0..63 scale.
 */
#include "platform/pc/text_video.h"

namespace durnax {

std::uint8_t VgaPlanes::pixel(int x, int y) const {
  // Rows are 80 bytes wide, so pixel (10, 2) is byte 2*80 + 1 = 161 with mask 0x80 >> 2 = 0x20.
  int index = y * (kWidth / 8) + x / 8;
  std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  std::uint8_t colour = 0;
  for (int p = 0; p < 4; ++p)
    if (planes[p][index] & bit) colour |= static_cast<std::uint8_t>(1 << p);
  return colour;
}

void VgaPlanes::setPixel(int x, int y, std::uint8_t colour) {
  // Pixels off the screen are dropped, while pixel() has no such check and needs coordinates in
  // range.
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  int index = y * (kWidth / 8) + x / 8;
  std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  for (int p = 0; p < 4; ++p) {
    if (colour & (1 << p))
      planes[p][index] |= bit;
    else
      planes[p][index] &= static_cast<std::uint8_t>(~bit);
  }
}

std::array<VgaPlanes::Rgb, 16> VgaPlanes::DefaultPalette() {
  // The standard 16 colours of the PC on the 0..63 scale.
  return {{{0, 0, 0},
           {0, 0, 42},
           {0, 42, 0},
           {0, 42, 42},
           {42, 0, 0},
           {42, 0, 42},
           {42, 21, 0},
           {42, 42, 42},
           {21, 21, 21},
           {21, 21, 63},
           {21, 63, 21},
           {21, 63, 63},
           {63, 21, 21},
           {63, 21, 63},
           {63, 63, 21},
           {63, 63, 63}}};
}

}  // namespace durnax

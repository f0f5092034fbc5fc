#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/pc_colours.h"
#include "platform/pc/text_video.h"

namespace durnax::testing {

// The characters that text cells of the graphics screen show (cells of 8x12 pixels, column
// and row from 1, the 8x8 glyph centred down the cell): the pixels of the ink colour in each
// cell read back against the bitmap font, so that box edges and backgrounds of other colours
// do not count. A cell whose ink matches no glyph reads as '?'.
std::string GraphicsCells(const VgaPlanes& vga, int column, int row, int count,
                          std::uint8_t ink = colour::kBlack);

}  // namespace durnax::testing

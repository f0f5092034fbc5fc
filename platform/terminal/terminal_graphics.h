#pragma once
#include <string>

#include "platform/terminal/terminal_painter.h"
#include "platform/text_video.h"

namespace durnax {

// The standard PC colour (0..15) closest to a palette entry (0..63 per component).
std::uint8_t NearestPcColour(const VgaPlanes::Rgb& rgb);

// The graphics screen scaled down to 80x25 cells of upper half blocks: each cell shows two
// areas of 8x9.6 pixels, each in the colour most of its pixels have.
void GraphicsToBlocks(const VgaPlanes& vga, TerminalGrid& grid);

// The graphics screen as a sixel picture (DCS ... ST) for terminals that show pictures.
std::string GraphicsToSixel(const VgaPlanes& vga);

}  // namespace durnax

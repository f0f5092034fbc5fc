/*
 * Reads text back from graphics-screen pixels. It rebuilds each cell's 8x8 ink pattern and looks
 * it up in the program's bitmap font.
 */
#include "tests/harness/graphics_cells.h"

#include <cstdint>

#include "platform/draw/font/bitmap_font_8x8.h"

namespace durnax::testing {
namespace {

// Printable characters first: a blank cell reads as a blank, not as byte 0.
int GlyphOf(const Glyph8x8& seen) {
  const auto& font = BitmapFont8x8();
  for (int c = 32; c < 127; ++c)
    if (font[c] == seen) return c;
  for (int c = 0; c < 256; ++c)
    if (font[c] == seen) return c;
  return '?';
}

}  // namespace

std::string GraphicsCells(const VgaPlanes& vga, int column, int row, int count, std::uint8_t ink) {
  std::string text;
  for (int c = column; c < column + count; ++c) {
    // Column 1 starts at x 0, and a row's glyph top is 12*row-9. For example, row 1 puts the glyph
    // at y 3 to 10 and row 2 at y 15 to 22.
    const int left = 8 * (c - 1), top = 12 * row - 9;
    Glyph8x8 seen{};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (vga.pixel(left + x, top + y) == ink) seen[y] |= 0x80 >> x;
    text += static_cast<char>(GlyphOf(seen));
  }
  return text;
}

}  // namespace durnax::testing

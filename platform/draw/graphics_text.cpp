#include <algorithm>
#include <cmath>

#include "platform/draw/font/bitmap_font_8x8.h"
#include "platform/draw/font/stroked_font.h"
#include "platform/draw/graphics_library.h"
#include "platform/draw/graphics_text_shown.h"

namespace durnax {
namespace {

constexpr int kCell = 8;
// The stroked font's own size: a font unit is 5/4 pixel at user size 1/1, so its capitals
// stand about 26 pixels high.
constexpr double kStrokeScale = 1.25;

const StrokedGlyph& GlyphOf(const StrokedFont& font, unsigned char c) {
  std::size_t index = c - font.firstChar;
  // Bytes the font has no glyph for take the blank's place.
  if (c < font.firstChar || index >= font.glyphs.size()) index = 0;
  return font.glyphs[index];
}

// Bit 7 - j set when pixel (x + j, y) has the colour; pixels off the screen never do.
std::uint8_t ColourMask(const VgaPlanes& vga, int x, int y, std::uint8_t colour) {
  if (y < 0 || y >= VgaPlanes::kHeight) return 0;
  constexpr int kRowBytes = VgaPlanes::kWidth / 8;
  const int byte = x >= 0 ? x / 8 : -((7 - x) / 8);
  const int shift = x - byte * 8;
  auto at = [&](int p, int b) -> unsigned {
    return b >= 0 && b < kRowBytes ? vga.planes[p][y * kRowBytes + b] : 0u;
  };
  auto onScreen = [&](int b) -> unsigned { return b >= 0 && b < kRowBytes ? 0xFFu : 0u; };
  unsigned mask = ((onScreen(byte) << 8) | onScreen(byte + 1)) << shift;
  for (int p = 0; p < 4; ++p) {
    const unsigned bits = ((at(p, byte) << 8) | at(p, byte + 1)) << shift;
    mask &= (colour >> p) & 1 ? bits : ~bits;
  }
  return static_cast<std::uint8_t>(mask >> 8);
}

}  // namespace

bool GraphicsLibrary::glyphShown(const VgaPlanes& planes, int x, int y, unsigned char byte,
                                 std::uint8_t colour) {
  const Glyph8x8& glyph = BitmapFont8x8()[byte];
  bool inked = false, differs = false;
  for (int row = 0; row < kCell; ++row) {
    const std::uint8_t mask = ColourMask(planes, x, y + row, colour);
    if ((glyph[row] & ~mask) != 0) return false;
    inked = inked || glyph[row] != 0;
    differs = differs || static_cast<std::uint8_t>(~glyph[row] & ~mask) != 0;
  }
  return inked && differs;
}

void GraphicsLibrary::setTextJustify(HorizontalAlign horizontal, VerticalAlign vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void GraphicsLibrary::setUserCharSize(int multX, int divX, int multY, int divY) {
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return;
  multX_ = multX;
  divX_ = divX;
  multY_ = multY;
  divY_ = divY;
}

int GraphicsLibrary::textWidth(std::string_view text) const {
  if (font_ == TextFont::Bitmap8x8) return kCell * static_cast<int>(text.size());
  const StrokedFont& font = TriplexFont();
  int units = 0;
  for (unsigned char c : text) {
    const StrokedGlyph& g = GlyphOf(font, c);
    units += g.right - g.left;
  }
  return static_cast<int>(std::lround(units * kStrokeScale * multX_ / divX_));
}

int GraphicsLibrary::textHeight(std::string_view) const {
  if (font_ == TextFont::Bitmap8x8) return kCell;
  const StrokedFont& font = TriplexFont();
  return static_cast<int>(
      std::lround((font.baseline - font.capTop) * kStrokeScale * multY_ / divY_));
}

void GraphicsLibrary::outTextXY(int x, int y, std::string_view text) {
  int width = textWidth(text);
  if (horizontal_ == HorizontalAlign::Centre) x -= width / 2;
  if (horizontal_ == HorizontalAlign::Right) x -= width;
  if (font_ == TextFont::Bitmap8x8)
    bitmapText(x + viewport_.x1, y + viewport_.y1, text);
  else
    strokedText(x + viewport_.x1, y + viewport_.y1, text);
}

void GraphicsLibrary::bitmapText(int sx, int sy, std::string_view text) {
  int top = sy;
  if (vertical_ == VerticalAlign::Centre) top = sy - 3;
  if (vertical_ == VerticalAlign::Bottom) top = sy - 8;
  const int left = sx;
  const auto& glyphs = BitmapFont8x8();
  for (unsigned char c : text) {
    const Glyph8x8& g = glyphs[c];
    for (int row = 0; row < kCell; ++row)
      for (int col = 0; col < kCell; ++col)
        if (g[row] & (0x80 >> col)) plot(sx + col, top + row, colour_, WriteMode::Copy);
    sx += kCell;
  }
  // Ink over a text hides it as that text (a value drawn anew); blanks, which draw no
  // pixel, leave it shown.
  const bool inked = std::any_of(text.begin(), text.end(), [&](char c) {
    return glyphs[static_cast<unsigned char>(c)] != Glyph8x8{};
  });
  planes_.texts.add(left, top, colour_, text, [&](const DrawnText&) { return !inked; });
  // Texts drawn over keep coming on a screen that is never cleared: now and then the ones
  // the picture no longer shows go (oldest first, as the record keeps them).
  if (planes_.texts.items().size() > DrawnTexts::kPruneAbove) {
    const std::vector<std::vector<bool>> shown = ShownGlyphs(planes_);
    std::size_t next = 0;
    planes_.texts.prune([&](const DrawnText&) {
      const std::vector<bool>& glyphsShown = shown[next++];
      return std::find(glyphsShown.begin(), glyphsShown.end(), true) != glyphsShown.end();
    });
  }
}

void GraphicsLibrary::strokedText(int sx, int sy, std::string_view text) {
  const StrokedFont& font = TriplexFont();
  const double scaleX = kStrokeScale * multX_ / divX_;
  const double scaleY = kStrokeScale * multY_ / divY_;
  // The font row that lands on sy.
  double anchor = font.baseline;
  if (vertical_ == VerticalAlign::Top) anchor = font.capTop;
  if (vertical_ == VerticalAlign::Centre) anchor = (font.capTop + font.baseline) / 2.0;

  // Strokes are thin lines copied in the colour, whatever the line state says.
  WriteMode mode = writeMode_;
  LineThickness thickness = thickness_;
  writeMode_ = WriteMode::Copy;
  thickness_ = LineThickness::Normal;
  int units = 0;  // advance so far, in font units, so rounding does not add up
  for (unsigned char c : text) {
    const StrokedGlyph& g = GlyphOf(font, c);
    int px = 0, py = 0;
    for (std::size_t i = g.first; i < g.first + g.count; ++i) {
      const StrokePoint& p = font.points[i];
      int nx = sx + static_cast<int>(std::lround((units + p.x - g.left) * scaleX));
      int ny = sy + static_cast<int>(std::lround((p.y - anchor) * scaleY));
      if (!p.move) screenLine(px, py, nx, ny);
      px = nx;
      py = ny;
    }
    units += g.right - g.left;
  }
  writeMode_ = mode;
  thickness_ = thickness;
}

}  // namespace durnax

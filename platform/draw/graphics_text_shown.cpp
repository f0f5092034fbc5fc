/*
 * Decides which glyphs of the texts recorded in the planes the picture still shows. ShownGlyphs
 * walks the record from newest to oldest. A glyph counts only when its cell's middle pixel is not
 * claimed by a shown glyph of a newer text and glyphShown finds it intact. A shown glyph then
 * claims its 8x8 cell in Claims, a one-bit-per-pixel map, so an older text drawn over at the same
 * place loses the glyphs that are covered.
 */
#include "platform/draw/graphics_text_shown.h"

#include <cstdint>

#include "platform/draw/graphics_library.h"

namespace durnax {
namespace {

constexpr int kGlyph = 8;

// One bit per pixel, as the planes hold them: covered by a shown glyph of a newer text.
class Claims {
 public:
  bool taken(int x, int y) const {
    if (x < 0 || y < 0 || x >= VgaPlanes::kWidth || y >= VgaPlanes::kHeight) return false;
    return (bits_[static_cast<std::size_t>(y) * kRowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
  }
  // The glyph cell with its top-left pixel at (x, y).
  void take(int x, int y) {
    // Floor division, so cells starting left of the screen split correctly: x = -3 gives byte -1
    // and shift 5, and byte 0 gets 0xF8, the pixels 0 to 4.
    const int byte = x >= 0 ? x / 8 : -((7 - x) / 8);
    const int shift = x - byte * 8;
    const unsigned wide = 0xFFu << (8 - shift);
    for (int r = y; r < y + kGlyph; ++r) {
      if (r < 0 || r >= VgaPlanes::kHeight) continue;
      for (int b = 0; b < 2; ++b)
        if (byte + b >= 0 && byte + b < kRowBytes)
          bits_[static_cast<std::size_t>(r) * kRowBytes + byte + b] |=
              static_cast<std::uint8_t>(b == 0 ? wide >> 8 : wide & 0xFF);
    }
  }

 private:
  static constexpr int kRowBytes = VgaPlanes::kWidth / 8;
  std::vector<std::uint8_t> bits_ = std::vector<std::uint8_t>(VgaPlanes::kPlaneBytes);
};

}  // namespace

std::vector<std::vector<bool>> ShownGlyphs(const VgaPlanes& planes) {
  const std::vector<DrawnText>& items = planes.texts.items();
  std::vector<std::vector<bool>> shown(items.size());
  Claims claims;
  // Counts down from the newest text; an empty record gives an empty result.
  for (std::size_t k = items.size(); k-- > 0;) {
    const DrawnText& text = items[k];
    shown[k].assign(text.text.size(), false);
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      const int x = text.x + kGlyph * static_cast<int>(i);
      // One pixel, the cell's middle, decides whether a newer shown glyph covers this one.
      if (claims.taken(x + kGlyph / 2, text.y + kGlyph / 2)) continue;
      if (!GraphicsLibrary::glyphShown(planes, x, text.y, static_cast<unsigned char>(text.text[i]),
                                       text.colour))
        continue;
      shown[k][i] = true;
      claims.take(x, text.y);
    }
  }
  return shown;
}

}  // namespace durnax

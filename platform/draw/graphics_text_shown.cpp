#include "platform/draw/graphics_text_shown.h"

#include "platform/draw/graphics_library.h"

namespace durnax {
namespace {

constexpr int kGlyph = 8;

// One bit per pixel: covered by a shown glyph of a newer text.
class Claims {
 public:
  bool taken(int x, int y) const {
    if (x < 0 || y < 0 || x >= VgaPlanes::kWidth || y >= VgaPlanes::kHeight) return false;
    return bits_[index(x, y)];
  }
  void take(int x, int y) {
    for (int r = 0; r < kGlyph; ++r)
      for (int c = 0; c < kGlyph; ++c)
        if (x + c >= 0 && y + r >= 0 && x + c < VgaPlanes::kWidth && y + r < VgaPlanes::kHeight)
          bits_[index(x + c, y + r)] = true;
  }

 private:
  static std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * VgaPlanes::kWidth + static_cast<std::size_t>(x);
  }
  std::vector<bool> bits_ =
      std::vector<bool>(static_cast<std::size_t>(VgaPlanes::kWidth) * VgaPlanes::kHeight);
};

}  // namespace

std::vector<std::vector<bool>> ShownGlyphs(const VgaPlanes& planes) {
  const std::vector<DrawnText>& items = planes.texts.items();
  std::vector<std::vector<bool>> shown(items.size());
  Claims claims;
  for (std::size_t k = items.size(); k-- > 0;) {
    const DrawnText& text = items[k];
    shown[k].assign(text.text.size(), false);
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      const int x = text.x + kGlyph * static_cast<int>(i);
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

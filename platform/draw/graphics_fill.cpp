#include <algorithm>

#include "platform/draw/graphics_library.h"

namespace durnax {

void GraphicsLibrary::setFillStyle(FillStyle style, std::uint8_t colour) {
  fillStyle_ = style;
  fillColour_ = colour & 15;
}

void GraphicsLibrary::setFillPattern(const FillPattern& pattern, std::uint8_t colour) {
  pattern_ = pattern;
  setFillStyle(FillStyle::Pattern, colour);
}

void GraphicsLibrary::bar(int x1, int y1, int x2, int y2) {
  // Callers paint the band between an old and a new end; where the two meet the band is
  // empty and must leave the pixels on both sides alone.
  if (x1 > x2 || y1 > y2) return;
  barScreen(x1 + viewport_.x1, y1 + viewport_.y1, x2 + viewport_.x1, y2 + viewport_.y1, fillStyle_);
}

void GraphicsLibrary::barScreen(int sx1, int sy1, int sx2, int sy2, FillStyle style) {
  int left = 0, top = 0, right = maxX(), bottom = maxY();
  if (viewport_.clip) {
    left = viewport_.x1;
    top = viewport_.y1;
    right = viewport_.x2;
    bottom = viewport_.y2;
  }
  sx1 = std::max(sx1, left);
  sy1 = std::max(sy1, top);
  sx2 = std::min(sx2, right);
  sy2 = std::min(sy2, bottom);
  if (sx1 > sx2 || sy1 > sy2) return;

  // Whole bytes of the planes at a time: per row, the byte each plane gets where the bar
  // covers all eight pixels, masked at the two ends.
  std::uint8_t foreground = style == FillStyle::Empty ? background_ : fillColour_;
  constexpr int kRowBytes = VgaPlanes::kWidth / 8;
  for (int y = sy1; y <= sy2; ++y) {
    std::uint8_t bits = style == FillStyle::Pattern ? pattern_[y % 8] : 0xFF;
    std::uint8_t value[4];
    for (int p = 0; p < 4; ++p) {
      std::uint8_t fg = (foreground >> p) & 1 ? bits : 0;
      std::uint8_t bg = (background_ >> p) & 1 ? static_cast<std::uint8_t>(~bits) : 0;
      value[p] = static_cast<std::uint8_t>(fg | bg);
    }
    for (int byte = sx1 / 8; byte <= sx2 / 8; ++byte) {
      int from = std::max(sx1 - byte * 8, 0), to = std::min(sx2 - byte * 8, 7);
      auto mask = static_cast<std::uint8_t>((0xFF >> from) & (0xFF << (7 - to)));
      int index = y * kRowBytes + byte;
      for (int p = 0; p < 4; ++p) {
        std::uint8_t& b = planes_.planes[p][index];
        b = static_cast<std::uint8_t>((b & ~mask) | (value[p] & mask));
      }
    }
  }
}

}  // namespace durnax

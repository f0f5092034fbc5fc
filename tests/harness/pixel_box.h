#pragma once
#include <cstdint>
#include <functional>
#include <ostream>

#include "platform/pc/text_video.h"

namespace durnax::testing {

// A rectangle of the graphics screen, inclusive corners.
struct PixelBox {
  int x1, y1, x2, y2;
  bool operator==(const PixelBox&) const = default;
  bool empty() const { return x2 < x1; }
};
std::ostream& operator<<(std::ostream& os, const PixelBox& b);

constexpr PixelBox kWholeScreen{0, 0, VgaPlanes::kWidth - 1, VgaPlanes::kHeight - 1};

// The smallest box around the pixels of the area whose colour passes `pick`; empty when none
// does.
PixelBox BoxOf(const VgaPlanes& vga, const std::function<bool(std::uint8_t)>& pick,
               PixelBox area = kWholeScreen);
// Around the pixels of one colour, or of any colour but 0.
PixelBox ColourBox(const VgaPlanes& vga, std::uint8_t colour, PixelBox area = kWholeScreen);
PixelBox LitBox(const VgaPlanes& vga);

}  // namespace durnax::testing

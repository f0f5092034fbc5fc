/*
 * Finds the bounding box of the pixels in an area of the VGA planes whose colour passes a test.
 * Also prints boxes for test messages.
 */
#include "tests/harness/pixel_box.h"

#include <algorithm>

namespace durnax::testing {

std::ostream& operator<<(std::ostream& os, const PixelBox& b) {
  return os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

PixelBox BoxOf(const VgaPlanes& vga, const std::function<bool(std::uint8_t)>& pick, PixelBox area) {
  // The box starts inverted, one past each edge, so with no hits x2 stays below x1 and empty()
  // holds. For the whole screen it starts as (width,height)-(-1,-1).
  PixelBox b{area.x2 + 1, area.y2 + 1, area.x1 - 1, area.y1 - 1};
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x)
      if (pick(vga.pixel(x, y)))
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
  return b;
}

PixelBox ColourBox(const VgaPlanes& vga, std::uint8_t colour, PixelBox area) {
  return BoxOf(
      vga, [colour](std::uint8_t c) { return c == colour; }, area);
}

PixelBox LitBox(const VgaPlanes& vga) {
  return BoxOf(vga, [](std::uint8_t c) { return c != 0; });
}

}  // namespace durnax::testing

#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/draw/graphics_library.h"
#include "platform/pc/text_video.h"

namespace durnax::testing {

// A picture drawn apart from the program's screen with the same library, to compare a
// region of the screen with what should stand there.
class GraphicsReference {
 public:
  // A screen filled with one colour.
  explicit GraphicsReference(std::uint8_t field) {
    lib.initGraph();
    lib.setBkColor(field);
    lib.clearDevice();
  }
  // A text in the 8x8 font, centred both ways at (x, y) or left-aligned and centred down.
  void text(int x, int y, std::string_view s, std::uint8_t colour, bool centred = true) {
    lib.setColor(colour);
    lib.setTextJustify(centred ? HorizontalAlign::Centre : HorizontalAlign::Left,
                       VerticalAlign::Centre);
    lib.outTextXY(x, y, s);
  }
  // Whether the region (inclusive corners) is the same on the screen.
  bool sameAs(const VgaPlanes& screen, int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (screen.pixel(x, y) != planes->pixel(x, y)) return false;
    return true;
  }

  std::unique_ptr<VgaPlanes> planes = std::make_unique<VgaPlanes>();
  TextVideo video;
  GraphicsLibrary lib{*planes, video};
};

}  // namespace durnax::testing

#include "graphics/boxes.h"

namespace durnax {
namespace {

// The path from the bottom-left corner up, right, down and back left: the first two edges
// in one colour, the last two in the other.
void FramePath(GraphicsLibrary& lib, int x1, int y1, int x2, int y2, std::uint8_t leftTop,
               std::uint8_t rightBottom) {
  lib.moveTo(x1, y2);
  lib.setColor(leftTop);
  lib.lineTo(x1, y1);
  lib.lineTo(x2, y1);
  lib.setColor(rightBottom);
  lib.lineTo(x2, y2);
  lib.lineTo(x1, y2);
}

}  // namespace

void SunkenBox(GraphicsState& g, int x1, int y1, int x2, int y2) {
  FramePath(g.library, x1, y1, x2, y2, colour::kDarkGrey, colour::kWhite);
}

void RaisedBox(GraphicsState& g, int x1, int y1, int x2, int y2) {
  FramePath(g.library, x1, y1, x2, y2, colour::kWhite, colour::kDarkGrey);
}

void SolidBar(GraphicsState& g, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  g.library.setFillStyle(FillStyle::Solid, colour);
  g.library.bar(x1, y1, x2, y2);
}

void PatternBar(GraphicsState& g, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  g.library.setFillPattern(kShadowPattern, colour);
  g.library.bar(x1, y1, x2, y2);
}

}  // namespace durnax

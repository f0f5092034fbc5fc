/*
 * Draws lines and rectangle outlines in screen coordinates. line and lineTo shift viewport
 * coordinates by the viewport's corner and hand them to screenLine, which walks a Bresenham line
 * point by point and widens each point for thick lines. rectangle plots the ring between an outer
 * and an inner box. Every pixel goes through plot with the state's colour and write mode. lineTo
 * draws from the position that moveTo or the previous lineTo left.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/draw/graphics_library.h"

namespace durnax {

void GraphicsLibrary::screenLine(int sx1, int sy1, int sx2, int sy2) {
  int dx = std::abs(sx2 - sx1), dy = std::abs(sy2 - sy1);
  int stepX = sx1 < sx2 ? 1 : -1, stepY = sy1 < sy2 ? 1 : -1;
  bool across = dx >= dy;  // more across than down: widen vertically
  int half = thickness_ == LineThickness::Thick ? 1 : 0;
  // Example: (0,0) to (4,2) gives dx 4, dy 2, error 2, and the walk plots (0,0), (1,0), (2,1),
  // (3,1), (4,2); one step may move in both x and y.
  int error = dx - dy;
  int x = sx1, y = sy1;
  while (true) {
    for (int o = -half; o <= half; ++o) {
      if (across)
        plot(x, y + o, colour_, writeMode_);
      else
        plot(x + o, y, colour_, writeMode_);
    }
    if (x == sx2 && y == sy2) break;
    int twice = 2 * error;
    if (twice > -dy) {
      error -= dy;
      x += stepX;
    }
    if (twice < dx) {
      error += dx;
      y += stepY;
    }
  }
}

void GraphicsLibrary::line(int x1, int y1, int x2, int y2) {
  screenLine(x1 + viewport_.x1, y1 + viewport_.y1, x2 + viewport_.x1, y2 + viewport_.y1);
}

void GraphicsLibrary::moveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void GraphicsLibrary::lineTo(int x, int y) {
  line(currentX_, currentY_, x, y);
  moveTo(x, y);
}

void GraphicsLibrary::rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 += viewport_.x1;
  x2 += viewport_.x1;
  y1 += viewport_.y1;
  y2 += viewport_.y1;
  // The outline is the outer box less the inner box, so that every pixel is drawn once.
  int half = thickness_ == LineThickness::Thick ? 1 : 0;
  int ox1 = x1 - half, ox2 = x2 + half, oy1 = y1 - half, oy2 = y2 + half;
  int ix1 = x1 + half + 1, ix2 = x2 - half - 1, iy1 = y1 + half + 1, iy2 = y2 - half - 1;
  // A box too small to have an inside (thick 0..3 by 0..2 gives inner x 2..1) is plotted whole.
  bool hollow = ix1 <= ix2 && iy1 <= iy2;
  for (int y = oy1; y <= oy2; ++y) {
    bool inside = hollow && y >= iy1 && y <= iy2;
    for (int x = ox1; x <= ox2; ++x) {
      // Jumping to ix2 + 1 still lands inside the outer box, since ix2 + 1 <= ox2.
      if (inside && x == ix1) x = ix2 + 1;
      plot(x, y, colour_, writeMode_);
    }
  }
}

}  // namespace durnax

/*
 * Keeps the graphics state over the shared VgaPlanes and TextVideo, and the mode held in TextVideo
 * decides whether graphics is active. initGraph remembers the text mode, then clears planes, texts
 * and palette and resets the drawing state. closeGraph puts that mode back and blanks the text
 * memory. putPixel, getPixel and bar coordinates are viewport-relative, and plot tests each screen
 * pixel against the screen and, when clipping is on, the viewport.
 */
#include "platform/draw/graphics_library.h"

#include <algorithm>

namespace durnax {

GraphicsLibrary::GraphicsLibrary(VgaPlanes& planes, TextVideo& video)
    : planes_(planes), video_(video) {}

void GraphicsLibrary::setDefaults() {
  colour_ = 15;
  background_ = 0;
  writeMode_ = WriteMode::Copy;
  thickness_ = LineThickness::Normal;
  fillStyle_ = FillStyle::Solid;
  fillColour_ = 15;
  pattern_ = {};
  horizontal_ = HorizontalAlign::Left;
  vertical_ = VerticalAlign::Top;
  font_ = TextFont::Bitmap8x8;
  multX_ = divX_ = multY_ = divY_ = 1;
  viewport_ = Viewport{};
  currentX_ = currentY_ = 0;
}

void GraphicsLibrary::initGraph() {
  // The mode is recorded only while graphics is off, so a second initGraph keeps the mode to
  // return to.
  if (!active()) modeBefore_ = video_.mode;
  setGraphMode();
}

void GraphicsLibrary::closeGraph() {
  if (active()) restoreCrtMode();
}

void GraphicsLibrary::restoreCrtMode() {
  video_.mode = modeBefore_;
  // Each text cell is a character byte then an attribute byte; every cell becomes a space with
  // attribute 0x07.
  for (int i = 0; i < TextVideo::kBytes; i += 2) {
    video_.memory[i] = ' ';
    video_.memory[i + 1] = 0x07;
  }
}

void GraphicsLibrary::setGraphMode() {
  video_.mode = TextVideo::kModeGraphics;
  planes_.palette = VgaPlanes::DefaultPalette();
  for (auto& plane : planes_.planes) plane.fill(0);
  planes_.texts.clear();
  setDefaults();
}

bool GraphicsLibrary::active() const {
  return video_.mode == TextVideo::kModeGraphics;
}

void GraphicsLibrary::setRgbPalette(int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (entry < 0 || entry > 15) return;
  // Components keep their low 6 bits, so 70 becomes 6.
  planes_.palette[entry] = {static_cast<std::uint8_t>(r & 63), static_cast<std::uint8_t>(g & 63),
                            static_cast<std::uint8_t>(b & 63)};
}

void GraphicsLibrary::setViewport(int x1, int y1, int x2, int y2, bool clip) {
  // A rectangle that is off the screen or inverted is ignored, and the viewport and position stay
  // as they were.
  if (x1 < 0 || y1 < 0 || x2 > maxX() || y2 > maxY() || x1 > x2 || y1 > y2) return;
  viewport_ = Viewport{x1, y1, x2, y2, clip};
  currentX_ = currentY_ = 0;
}

void GraphicsLibrary::clearDevice() {
  // A default viewport is swapped in while filling so the kept viewport's clipping does not narrow
  // the fill, then the kept one is restored.
  Viewport kept = viewport_;
  viewport_ = Viewport{};
  barScreen(0, 0, maxX(), maxY(), FillStyle::Empty);
  planes_.texts.clear();
  viewport_ = kept;
  currentX_ = currentY_ = 0;
}

void GraphicsLibrary::clearViewport() {
  barScreen(viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2, FillStyle::Empty);
  currentX_ = currentY_ = 0;
}

bool GraphicsLibrary::visible(int sx, int sy) const {
  if (sx < 0 || sy < 0 || sx > maxX() || sy > maxY()) return false;
  if (!viewport_.clip) return true;
  return sx >= viewport_.x1 && sx <= viewport_.x2 && sy >= viewport_.y1 && sy <= viewport_.y2;
}

void GraphicsLibrary::plot(int sx, int sy, std::uint8_t colour, WriteMode mode) {
  if (!visible(sx, sy)) return;
  if (mode == WriteMode::Copy) {
    planes_.setPixel(sx, sy, colour);
    return;
  }
  // In XOR mode, each plane whose bit is set in the colour has its pixel bit flipped, so colour 5
  // flips planes 0 and 2.
  int index = sy * (VgaPlanes::kWidth / 8) + sx / 8;
  auto bit = static_cast<std::uint8_t>(0x80 >> (sx % 8));
  for (int p = 0; p < 4; ++p)
    if (colour & (1 << p)) planes_.planes[p][index] ^= bit;
}

void GraphicsLibrary::putPixel(int x, int y, std::uint8_t colour) {
  plot(x + viewport_.x1, y + viewport_.y1, colour & 15, WriteMode::Copy);
}

std::uint8_t GraphicsLibrary::getPixel(int x, int y) const {
  int sx = x + viewport_.x1, sy = y + viewport_.y1;
  // Off-screen points read as 0, and the viewport's clipping is not applied here.
  if (sx < 0 || sy < 0 || sx > maxX() || sy > maxY()) return 0;
  return planes_.pixel(sx, sy);
}

}  // namespace durnax

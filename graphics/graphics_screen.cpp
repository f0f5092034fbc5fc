/*
 * Switches between the graphics and the text screen and keeps the graphics picture in an extended
 * memory block while text covers it. GraphicsStart and GraphicsStop set the mode and the context's
 * textScreenActive flag. SwapGraphicsText moves the four planes out through SaveGraphicsScreen and
 * back through RestoreGraphicsScreen, holding the block's handle in swapHandle between the two
 * calls.
 */
#include "graphics/graphics_screen.h"

#include "graphics/markers.h"

namespace durnax {
namespace {

void SetPanelGrey(GraphicsLibrary& lib) {
  lib.setRgbPalette(kPanelGrey, kPanelGreyRgb.r, kPanelGreyRgb.g, kPanelGreyRgb.b);
}

}  // namespace

void GraphicsStart(GraphicsContext& d) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  // The screen driver is part of the library, so there is nothing to register that could
  // fail.
  lib.initGraph();
  lib.setBkColor(colour::kDarkGrey);
  lib.setFillPattern(kShadowPattern, colour::kWhite);
  SetPanelGrey(lib);
  lib.clearDevice();
  g.maxX = GraphicsLibrary::maxX();
  g.maxY = GraphicsLibrary::maxY();
  d.textScreenActive = false;
}

void GraphicsStop(GraphicsContext& d) {
  d.graphics.library.closeGraph();
  d.textScreenActive = true;
}

void PrepareGraphics(GraphicsContext& d) {
  GraphicsStart(d);
  MakeMarkerImages(d.graphics);
  GraphicsStop(d);
}

std::uint16_t SaveGraphicsScreen(GraphicsContext& d) {
  PictureStore& store = d.pictures;
  std::uint16_t handle = store.allocate(kPictureKb);
  // Graphics are closed first, then endProgram ends the program without returning.
  if (handle == 0) {
    GraphicsStop(d);
    store.endProgram("not enough XMS");
  }
  for (std::uint32_t p = 0; p < 4; ++p)
    store.store(d.machine.vga.planes[p].data(), handle, kPicturePlaneBytes * p, kPicturePlaneBytes);
  return handle;
}

void RestoreGraphicsScreen(GraphicsContext& d, std::uint16_t handle) {
  if (handle == 0) return;
  for (std::uint32_t p = 0; p < 4; ++p)
    d.pictures.load(d.machine.vga.planes[p].data(), handle, kPicturePlaneBytes * p,
                    kPicturePlaneBytes);
}

void SwapGraphicsText(GraphicsContext& d) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  if (d.textScreenActive) {
    lib.setGraphMode();
    lib.setBkColor(colour::kDarkGrey);
    RestoreGraphicsScreen(d, g.swapHandle);
    lib.line(0, 0, g.maxX, 0);
    // The panel grey entry is programmed again after the mode has been set anew.
    SetPanelGrey(lib);
    // Once restored, the block is freed and the handle cleared, so each switch to text allocates a
    // fresh block.
    if (g.swapHandle != 0) d.pictures.release(g.swapHandle);
    g.swapHandle = 0;
  } else {
    g.swapHandle = SaveGraphicsScreen(d);
    lib.restoreCrtMode();
  }
  d.textScreenActive = !d.textScreenActive;
}

}  // namespace durnax

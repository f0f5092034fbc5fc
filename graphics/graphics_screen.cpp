#include "graphics/graphics_screen.h"

#include "graphics/markers.h"

namespace durnax {
namespace {

void SetPanelGrey(GraphicsLibrary& lib) {
  lib.setRgbPalette(kPanelGrey, kPanelGreyRgb.r, kPanelGreyRgb.g, kPanelGreyRgb.b);
}

}  // namespace

void GraphicsStart(GraphicsState& g) {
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
  g.textScreenActive = false;
}

void GraphicsStop(GraphicsState& g) {
  g.library.closeGraph();
  g.textScreenActive = true;
}

void PrepareGraphics(GraphicsState& g) {
  GraphicsStart(g);
  MakeMarkerImages(g);
  GraphicsStop(g);
}

std::uint16_t SaveGraphicsScreen(Machine& m, GraphicsState& g, PictureStore& store) {
  std::uint16_t handle = store.allocate(kPictureKb);
  if (handle == 0) {
    GraphicsStop(g);
    store.endProgram("not enough XMS");
  }
  for (std::uint32_t p = 0; p < 4; ++p)
    store.store(m.vga.planes[p].data(), handle, kPicturePlaneBytes * p, kPicturePlaneBytes);
  return handle;
}

void RestoreGraphicsScreen(Machine& m, PictureStore& store, std::uint16_t handle) {
  if (handle == 0) return;
  for (std::uint32_t p = 0; p < 4; ++p)
    store.load(m.vga.planes[p].data(), handle, kPicturePlaneBytes * p, kPicturePlaneBytes);
}

void SwapGraphicsText(Machine& m, GraphicsState& g, PictureStore& store) {
  GraphicsLibrary& lib = g.library;
  if (g.textScreenActive) {
    lib.setGraphMode();
    lib.setBkColor(colour::kDarkGrey);
    RestoreGraphicsScreen(m, store, g.swapHandle);
    lib.line(0, 0, g.maxX, 0);
    SetPanelGrey(lib);
    if (g.swapHandle != 0) store.release(g.swapHandle);
    g.swapHandle = 0;
  } else {
    g.swapHandle = SaveGraphicsScreen(m, g, store);
    lib.restoreCrtMode();
  }
  g.textScreenActive = !g.textScreenActive;
}

}  // namespace durnax

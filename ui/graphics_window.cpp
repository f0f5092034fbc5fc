/*
 * Keeps a stack of at most three pixel areas saved behind graphics windows. lineBuffer holds each
 * saved image, and its own contents are parked under a handle meanwhile. For every window opened
 * with the save flag, graphicsWindowSaved records whether the save succeeded, so each
 * CloseGraphicsWindow pops exactly the entry its window pushed. Windows must therefore be closed
 * in the reverse order of opening.
 */
#include "ui/graphics_window.h"

#include <span>

#include "graphics/boxes.h"
#include "graphics/graphics_text.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kSavedLevels = 3;

}  // namespace

bool SaveGraphicsArea(UiContext& d, int x1, int y1, int x2, int y2) {
  UiState& ui = d.ui;
  std::vector<std::uint8_t>& buffer = ui.lineBuffer;
  if (ui.graphicsSaveDepth >= kSavedLevels) return false;
  // An image that does not fit would be cut short and put back as garbage.
  if (GraphicsLibrary::imageSize(x1, y1, x2, y2) > buffer.size()) return false;
  // Without a parked copy the image would overwrite the lines of the screen below for good.
  const std::uint16_t handle = ParkLineBuffer(d);
  if (handle == 0) return false;
  // The depth rises first, so the levels occupy indices 1..3 of graphicsSave.
  ++ui.graphicsSaveDepth;
  ui.graphicsSave[ui.graphicsSaveDepth] = {handle, x1, y1};
  d.graphics.library.getImage(x1, y1, x2, y2, std::span(buffer));
  return true;
}

void OpenGraphicsWindow(UiContext& d, int x1, int y1, int x2, int y2, bool save,
                        std::string_view title, std::string_view keyBar) {
  // Cells are 8 pixels wide and 12 high, and the top reaches two rows up for the title strip; for
  // example, x1 = 10 and y1 = 5 give left 80 and top 36.
  const int left = 8 * x1, top = 12 * y1 - 24, right = 8 * x2 + 8, bottom = 12 * y2 + 12;
  if (save) d.ui.graphicsWindowSaved.push_back(SaveGraphicsArea(d, left, top, right + 1, bottom));

  GraphicsState& g = d.graphics;
  SolidBar(g, left, top, right + 1, bottom, colour::kLightGrey);
  SolidBar(g, left + 5, top + 20, right - 5, bottom - 20, kPanelGrey);
  RaisedBox(g, left, top, right, bottom);
  SunkenBox(g, left + 5, top + 20, right - 5, bottom - 20);

  GraphicsLibrary& lib = g.library;
  const int centre = (left + right) / 2;
  lib.setTextJustify(HorizontalAlign::Centre, VerticalAlign::Centre);
  lib.setColor(colour::kBlack);
  lib.outTextXY(centre, top + 10, title);
  AccentText(g, centre, bottom - 10, keyBar);
}

void CloseGraphicsWindow(UiContext& d) {
  UiState& ui = d.ui;
  if (ui.graphicsWindowSaved.empty()) return;
  const bool saved = ui.graphicsWindowSaved.back();
  ui.graphicsWindowSaved.pop_back();
  // The entry is popped even when nothing was saved, which keeps the stack paired with the opens.
  if (!saved || ui.graphicsSaveDepth < 1) return;
  const UiState::GraphicsSaveLevel level = ui.graphicsSave[ui.graphicsSaveDepth];
  d.graphics.library.putImage(level.x, level.y, std::span<const std::uint8_t>(ui.lineBuffer),
                              PutMode::Copy);
  // Only after putImage has used the image are lineBuffer's parked contents brought back.
  RestoreLineBuffer(d, level.parkedHandle);
  --ui.graphicsSaveDepth;
}

}  // namespace durnax

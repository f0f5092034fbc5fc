/*
 * Shows the controller's interrupt loads live. DrawLoadScreen paints the fixed grid, row names,
 * percent scale and legend once. ControllerLoad then selects the statistics command and loops
 * until Esc, transacting and turning each accepted reply into an actual and a maximum percentage
 * per row. UpdateLoadRow passes each pair to UpdateLoadRowPaint, which compares it with that row's
 * LoadRowShown record and returns only the bands and number that changed. The scale lines are
 * drawn again after painting because the bands cover them.
 */
#include "views/controller_load.h"

#include "graphics/boxes.h"
#include "graphics/buttons.h"
#include "graphics/graphics_screen.h"
#include "graphics/title_bar.h"
#include "link/transactions.h"
#include "platform/bytes/little_endian.h"
#include "protocol/commands.h"
#include "ui/key_input.h"
#include "views/view_context.h"

namespace durnax {
namespace {

using namespace load_screen;

constexpr int kScaleLines = 11;  // 0 % to 100 % in steps of 10
constexpr int kScaleStep = 40;

// Draws one vertical line per 10 %, at kScaleLeft + 40 × j for j = 0..10; j = 5 (50 %) lies 200
// pixels right of kScaleLeft.
void ScaleLines(GraphicsLibrary& lib) {
  lib.setColor(colour::kLightGrey);
  for (int j = 0; j < kScaleLines; ++j) {
    const int x = kScaleLeft + kScaleStep * j;
    lib.line(x, kGridTop, x, kGridBottom);
  }
}

}  // namespace

void DrawLoadScreen(ViewContext& d) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  lib.clearDevice();
  DrawTitleBar(g, d.config.configName);
  DrawButtonBar(g, "");

  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Centre);
  lib.setColor(colour::kLightGrey);
  lib.rectangle(0, kGridTop, g.maxX, kGridBottom);
  ScaleLines(lib);
  for (int i = 1; i < kRows; ++i) {
    const int y = kGridTop + kRowHeight * i;
    lib.line(0, y, g.maxX, y);
  }

  lib.setColor(colour::kWhite);
  for (int i = 0; i < kRows; ++i) lib.outTextXY(8, RowCentre(i), kRowNames[i]);
  for (int j = 0; j < kScaleLines; ++j)
    lib.outTextXY(kScaleStep * j + 152, 417, std::to_string(10 * j));
  lib.outTextXY(10, 445, "K390 interrupt load");
  lib.outTextXY(435, 445, "actual load");
  lib.outTextXY(575, 445, "maximum load");
  lib.outTextXY(g.maxX - 70, 429, "max.load");

  SolidBar(g, 410, 440, 430, 450, colour::kCyan);
  SolidBar(g, 550, 440, 570, 450, colour::kLightCyan);
}

void UpdateLoadRow(ViewContext& d, int i, const Real6& actual, const Real6& maximum,
                   LoadRowShown& shown) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  const LoadRowPaint paint = UpdateLoadRowPaint(i, actual, maximum, shown);
  for (const LoadRowPaint::Bar& b : paint.bars) SolidBar(g, b.x1, b.y1, b.x2, b.y2, b.colour);
  // Painted bands run across the scale lines in their rows, so the lines are redrawn whenever at
  // least one band was painted.
  if (!paint.bars.empty()) ScaleLines(lib);
  if (paint.numberChanged) {
    const int c = RowCentre(i);
    // Erases the old number with the background colour first, in the 38-pixel column at the right
    // edge, so a shorter new text leaves no old digits behind.
    SolidBar(g, g.maxX - 40, c - 10, g.maxX - 2, c + 10, g.library.bkColor());
    lib.setColor(colour::kWhite);
    lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Centre);
    lib.outTextXY(g.maxX - 40, c, paint.number);
  }
}

void ControllerLoad(ViewContext& d) {
  GraphicsStart(d);
  DrawLoadScreen(d);
  // Value-initialised, so each row starts as drawn with zero lengths, and the first accepted reply
  // paints every non-zero load.
  std::array<LoadRowShown, kRows> shown{};
  SetCommand(d, command::kStatistics, {command::kControllerLoad});
  while (!EscPressed(d)) {
    Transact(d, false, "");
    // A failed transaction, bad checksum or reply of the wrong length is skipped, and the loop
    // polls again with the screen unchanged.
    if (d.link.transactionFailed || !ReplyChecksumOk(d) || d.link.receiveLength != kReplyBytes - 1)
      continue;
    const std::uint8_t* reply = d.config.receiveBuffer.data();
    // The reply holds kRows actual counts followed by kRows maximum counts, each 16 bits. Row i
    // reads its actual count at byte 2i and its maximum count at byte 2 × kRows + 2i.
    for (int i = 0; i < kRows; ++i)
      UpdateLoadRow(d, i, LoadPercent(GetU16(reply + 2 * i)),
                    LoadPercent(GetU16(reply + 2 * kRows + 2 * i)), shown[i]);
  }
  GraphicsStop(d);
}

}  // namespace durnax

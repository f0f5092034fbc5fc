/*
 * Draws on the text screen at a low level. WriteAt goes through the screen library's cursor and
 * colours when the text screen is shown and through graphics cells otherwise. The row fills and
 * pokes change video memory directly, clipped to the screen. DrawBackground builds the start-up
 * screen from these pieces.
 */
#include "ui/screen.h"

#include <string>

#include "graphics/graphics_text.h"
#include "ui/ui_context.h"

namespace durnax {

void DetectVideoBuffer(UiContext& d) {
  // The machine has a colour adapter; its text buffer is the machine's video memory.
  d.machine.video.mode = TextVideo::kModeText;
}

bool TextScreenShown(const UiContext& d) {
  return d.machine.video.mode == TextVideo::kModeText;
}

void CursorOff(UiContext& d) {
  d.machine.video.setCursorShape(TextVideo::kCursorOff, 0);
}
void CursorNormal(UiContext& d) {
  d.machine.video.setCursorShape(7, 8);
}

void WriteAt(UiContext& d, int column, int row, std::string_view text) {
  if (TextScreenShown(d)) {
    d.screen.gotoXY(column, row);
    d.screen.write(text);
    return;
  }
  CellText(d.graphics, column, row, text);
}

void FillRow(UiContext& d, int row, std::uint8_t colour) {
  for (int c = 1; c <= TextVideo::kColumns; ++c) {
    d.machine.video.character(c, row) = ' ';
    // The colour becomes the background in the high nibble with black text, so colour 7 gives
    // 0x70.
    d.machine.video.attribute(c, row) = static_cast<std::uint8_t>(colour * 16);
  }
}

void SetRowAttributes(UiContext& d, int row, int column, int count, std::uint8_t attribute) {
  if (row < 1 || row > TextVideo::kRows) return;
  for (int c = column; c < column + count && c <= TextVideo::kColumns; ++c)
    if (c >= 1) d.machine.video.attribute(c, row) = attribute;
}

void PokeText(UiContext& d, int column, int row, std::string_view text) {
  if (row < 1 || row > TextVideo::kRows) return;
  int c = column;
  for (char ch : text) {
    // Characters off the screen are skipped but still advance the column, so a text starting at
    // column -1 loses only its first two characters.
    if (c >= 1 && c <= TextVideo::kColumns)
      d.machine.video.character(c, row) = static_cast<std::uint8_t>(ch);
    ++c;
  }
}

void DrawBackground(UiContext& d) {
  d.screen.textBackground(colour::kBlue);
  d.screen.clrScr();
  d.screen.textBackground(colour::kLightGrey);
  FillRow(d, 1, colour::kLightGrey);
  d.screen.textColor(colour::kBlack);
  CursorOff(d);
  WriteAt(d, 3, 1, kProgramTitle);
  DrawHeaderLine(d);
  // The customer line at the bottom carries the help key; the link status indicator
  // writes into it too.
  FillRow(d, TextVideo::kRows, colour::kLightGrey);
  PokeText(d, 3, TextVideo::kRows, kCustomerLine);
  d.screen.textBackground(colour::kBlue);
  d.screen.textColor(colour::kBlack);
}

void DrawHeaderLine(UiContext& d) {
  std::string t = d.headerText ? d.headerText() : std::string();
  if (t.size() > 80) t.resize(80);
  for (int c = 25; c <= 79; ++c) d.machine.video.character(c, 1) = ' ';
  // Right-aligned to end at column 78: "ABC" lands on columns 76..78. Columns 25..79 are blanked
  // first, so a shorter header leaves nothing of a longer one behind.
  PokeText(d, 79 - static_cast<int>(t.size()), 1, t);
}

}  // namespace durnax

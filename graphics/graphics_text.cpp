/*
 * Puts text on the graphics screen in three ways: in the 8x12 cell grid over a coloured bar, in
 * black with its "~"-marked parts in red, or around a point by keypad position.
 */
#include "graphics/graphics_text.h"

#include "graphics/boxes.h"

namespace durnax {
namespace {

constexpr std::size_t kAccentTextMax = 80;

void DrawCellText(GraphicsState& g, int column, int row, std::string_view text,
                  std::uint8_t barColour, std::uint8_t textColour) {
  int x = 8 * (column - 1);
  int w = 8 * static_cast<int>(text.size());
  // y is the middle of the row: column 3, row 2 gives x = 16, y = 18 and a bar from y 12 to 24,
  // one pixel wider than the text on each side.
  int y = 12 * row - 6;
  SolidBar(g, x - 1, y - 6, x + w + 1, y + 6, barColour);
  GraphicsLibrary& lib = g.library;
  lib.setColor(textColour);
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Centre);
  lib.outTextXY(x, y, text);
}

}  // namespace

void CellText(GraphicsState& g, int column, int row, std::string_view text) {
  DrawCellText(g, column, row, text, kPanelGrey, colour::kBlack);
}

void CellTextHighlighted(GraphicsState& g, int column, int row, std::string_view text) {
  DrawCellText(g, column, row, text, colour::kBlue, colour::kWhite);
}

std::pair<std::string, std::string> SplitAccent(std::string_view text) {
  std::string plain, accent;
  bool inAccent = false;
  for (char c : text) {
    if (c == '~') {
      inAccent = !inAccent;
      continue;
    }
    // "a~bc~d" gives plain "a  d" and accent " bc "; an unclosed mark keeps the accent to the end.
    plain += inAccent ? ' ' : c;
    accent += inAccent ? c : ' ';
  }
  return {plain, accent};
}

void AccentText(GraphicsState& g, int x, int y, std::string_view text) {
  // The cut counts the "~" marks too. Both strings are equally long and drawn at one point, so
  // each accent character lands where plain has a blank.
  auto [plain, accent] = SplitAccent(text.substr(0, kAccentTextMax));
  GraphicsLibrary& lib = g.library;
  lib.setColor(colour::kBlack);
  lib.outTextXY(x, y, plain);
  lib.setColor(colour::kRed);
  lib.outTextXY(x, y, accent);
}

void LabelAt(GraphicsState& g, int x, int y, std::string_view text, int position) {
  int n = static_cast<int>(text.size());
  int column = (position - 1) % 3;  // 0 left of the point, 1 centred, 2 right of it
  // "AB" at position 4 starts at x - 20 and ends 4 pixels left of the point.
  int left = column == 0 ? x - 8 * n - 4 : column == 1 ? x - 4 * n : x;
  int baseline = position <= 3 ? y - 1 : position <= 6 ? y + 5 : y + 16;
  GraphicsLibrary& lib = g.library;
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Bottom);
  lib.outTextXY(left, baseline, text);
}

}  // namespace durnax

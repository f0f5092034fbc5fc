/*
 * Draws a list line on the graphics screen. DrawGraphicsRow strips the field and highlight marks,
 * then draws the plain text and overlays the accent in red. DrawFieldBoxes draws a 3-D box around
 * each pair of field marks.
 */
#include "lists/graphics_rows.h"

#include <string>

#include "graphics/boxes.h"
#include "graphics/graphics_text.h"
#include "lists/list_marks.h"

namespace durnax {

void DrawGraphicsRow(GraphicsState& g, int x, int row, std::string_view line) {
  // The accent mark is the "~" the accent split works on; the other marks go first.
  std::string accented;
  for (char c : line) {
    const auto b = static_cast<std::uint8_t>(c);
    if (!IsFieldMark(b) && b != list_mark::kHighlight) accented += c;
  }
  auto [plain, accent] = SplitAccent(accented);
  CellText(g, x, row, plain);
  GraphicsLibrary& lib = g.library;
  lib.setColor(colour::kRed);
  lib.outTextXY(8 * x - 8, 12 * row - 6, accent);
}

void DrawFieldBoxes(GraphicsState& g, int x, int row, std::string_view line) {
  int column = x;
  int start = 0;
  bool inField = false;
  for (char c : line) {
    const auto b = static_cast<std::uint8_t>(c);
    if (IsFieldMark(b)) {
      if (!inField) {
        start = column;
      } else {
        // A column is 8 pixels and a row 12. The box starts 12 pixels left of the field's first
        // column and reaches 2 pixels beyond its row.
        const int x1 = 8 * start - 12, y1 = 12 * (row - 1) - 2;
        const int x2 = 8 * column - 4, y2 = 12 * row + 2;
        if (b == list_mark::kPickField)
          RaisedBox(g, x1, y1, x2, y2);
        else
          SunkenBox(g, x1, y1, x2, y2);
      }
      inField = !inField;
      continue;
    }
    // Marks take no column, so only printed characters move the box positions.
    if (!IsListMark(b)) ++column;
  }
}

}  // namespace durnax

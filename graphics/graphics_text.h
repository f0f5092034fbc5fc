#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "graphics/graphics_state.h"

namespace durnax {

// Text in the text-cell grid (cells of 8x12 pixels, column and row from 1): a bar in the
// panel grey with black text, or highlighted, a blue bar with white text.
void CellText(GraphicsState& g, int column, int row, std::string_view text);
void CellTextHighlighted(GraphicsState& g, int column, int row, std::string_view text);

// The plain and the accent string of a text whose "~" marks toggle the accent: each as long as
// the text without its marks, the other string's characters replaced by blanks.
std::pair<std::string, std::string> SplitAccent(std::string_view text);
// A text (at most 80 characters) at (x, y) in the current alignment, black with its
// "~"-enclosed parts red.
void AccentText(GraphicsState& g, int x, int y, std::string_view text);

// A text around the point (x, y) in the 8x8 font and the current colour. Positions as on a
// telephone keypad: 1 to 3 above the point, 4 to 6 at its height, 7 to 9 below it; 1, 4, 7
// to its left, 2, 5, 8 centred, 3, 6, 9 to its right. Leaves the alignment left, on the
// baseline.
void LabelAt(GraphicsState& g, int x, int y, std::string_view text, int position);

}  // namespace durnax

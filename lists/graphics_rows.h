#pragma once
#include <string_view>

#include "graphics/graphics_state.h"

namespace durnax {

// A list line on the graphics screen from column x on the given row: the text cells in black
// on the panel grey, the accent regions red; marks take no column.
void DrawGraphicsRow(GraphicsState& g, int x, int row, std::string_view line);

// A 3-D box around each field of a list line drawn at column x: raised when the field is
// closed by a pick field mark, sunken otherwise. A field without its closing mark gets none.
void DrawFieldBoxes(GraphicsState& g, int x, int row, std::string_view line);

}  // namespace durnax

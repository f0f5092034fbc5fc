#pragma once
#include <cstdint>

#include "graphics/graphics_state.h"

namespace durnax {

// 3-D frames: a sunken box has dark grey left and top edges and white right and bottom
// edges, a raised box the reverse.
void SunkenBox(GraphicsState& g, int x1, int y1, int x2, int y2);
void RaisedBox(GraphicsState& g, int x1, int y1, int x2, int y2);

// Filled rectangles (both corners included) in one colour, or in the shadow pattern of the
// colour on the dark grey background.
void SolidBar(GraphicsState& g, int x1, int y1, int x2, int y2, std::uint8_t colour);
void PatternBar(GraphicsState& g, int x1, int y1, int x2, int y2, std::uint8_t colour);

}  // namespace durnax

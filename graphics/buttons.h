#pragma once
#include <cstdint>
#include <string_view>

#include "graphics/graphics_state.h"

namespace durnax {

// An 80x18 button with its caption centred in colour c (black on the cyan face when c is
// cyan); the caption's first capital letter, the key that selects the button, in yellow.
// Leaves the text alignment centred across, on the baseline.
void DrawButton(GraphicsState& g, int x, int y, std::string_view caption, std::uint8_t c);
// The blue bar along the bottom edge with a centred row of buttons, one per caption of the
// list (captions separated by ",", each cut to 16 characters; an empty list has none).
void DrawButtonBar(GraphicsState& g, std::string_view list);

}  // namespace durnax

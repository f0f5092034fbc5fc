#pragma once
#include <string_view>

#include "graphics/graphics_state.h"

namespace durnax {

// The blue bar along the top edge: the program's name in the stroked font, the converter's
// type line and, at the right, the converter software version text.
void DrawTitleBar(GraphicsState& g, std::string_view versionText);

}  // namespace durnax

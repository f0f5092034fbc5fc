#pragma once
#include <string_view>

namespace durnax {

struct UiContext;

// Windows on the graphics screen: a light grey panel with a raised frame, the title in its top
// strip, a sunken inner panel in the panel grey and the key bar ("~" marks red) in its bottom
// strip. Columns and rows address the 8x12 text cells. With the save flag the area behind it
// is kept in lineBuffer (whose contents are parked meanwhile), at most three deep.
void OpenGraphicsWindow(UiContext& d, int x1, int y1, int x2, int y2, bool save,
                        std::string_view title, std::string_view keyBar);
// Puts back the area behind the innermost window opened with the save flag; nothing when no
// such window is open or its area could not be saved.
void CloseGraphicsWindow(UiContext& d);

// Saves the pixel rectangle (inclusive corners) as the next level; false when it was not
// saved: all three levels in use, an area larger than lineBuffer, or no block to park
// lineBuffer in (lineBuffer then keeps its contents).
bool SaveGraphicsArea(UiContext& d, int x1, int y1, int x2, int y2);

}  // namespace durnax

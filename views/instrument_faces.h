#pragma once
#include "config/configuration.h"
#include "graphics/graphics_state.h"

namespace durnax {

// The faces of the display screen's instruments, drawn for variable v of the table; the
// values themselves are written into them by the display screen.

// 80x160: a vertical channel with the scale of the variable's scaleMin, scaleMax and
// scaleStep beside it, the format's unit under the topmost label, the name at the top.
void DrawBarGauge(GraphicsState& g, const Configuration& c, int x, int y, int v);
// 80x40 with one value line (y + 19 to y + 35) or two (y + 13 to y + 35) under the name.
void DrawValueBox(GraphicsState& g, const Configuration& c, int x, int y, int v);
void DrawBitsBox(GraphicsState& g, const Configuration& c, int x, int y, int v);

// The raised light grey frame every instrument face has: black outline, white highlight on
// the left (from row `highlightBottom` up) and the top, a light shadow inside the right and
// bottom edges in `shadow`.
void InstrumentFrame(GraphicsState& g, int x1, int y1, int x2, int y2, int highlightBottom,
                     std::uint8_t shadow);

// The top-left corner of a bar gauge's channel and where its bar stands: heights count in
// pixels above the base line, in columns x + 10 to x + 19.
inline constexpr int kGaugeChannelTop = 17;
inline constexpr int kGaugeBaseLine = 151;
inline constexpr int kGaugeBarLeft = 10;
inline constexpr int kGaugeBarRight = 19;

}  // namespace durnax

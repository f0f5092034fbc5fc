/*
 * Draws the static faces of the display screen's instruments. Value and bits boxes share one 80×40
 * box whose dark display area starts at a different row. Bar gauges add a channel, the tick scale
 * from LayOutGaugeScale, the unit and the name. InstrumentFrame gives each face the same outline,
 * highlight and shadow; the display screen paints live values over these faces.
 */
#include "views/instrument_faces.h"

#include "graphics/boxes.h"
#include "ui/conversions.h"
#include "views/gauge_scale.h"

namespace durnax {
namespace {

constexpr std::size_t kNameShown = 8;

void Name(GraphicsState& g, const Configuration& c, int x, int y, int v) {
  GraphicsLibrary& lib = g.library;
  lib.setColor(colour::kBlack);
  lib.setTextJustify(HorizontalAlign::Centre, VerticalAlign::Centre);
  const std::string& name = c.variableDefs[v].name;
  // Only the first eight characters are shown, centred at x + 40.
  lib.outTextXY(x + 40, y + 8, std::string_view(name).substr(0, kNameShown));
}

void Box(GraphicsState& g, const Configuration& c, int x, int y, int v, int displayTop) {
  SolidBar(g, x, y, x + 79, y + 39, colour::kLightGrey);
  // displayTop sets the dark area's upper row: 19 for a value box's single line, 13 for a bits
  // box's two lines.
  SolidBar(g, x + 4, y + displayTop, x + 75, y + 35, colour::kDarkGrey);
  InstrumentFrame(g, x, y, x + 79, y + 39, y + 39, colour::kLightGrey);
  Name(g, c, x, y, v);
}

}  // namespace

void InstrumentFrame(GraphicsState& g, int x1, int y1, int x2, int y2, int highlightBottom,
                     std::uint8_t shadow) {
  GraphicsLibrary& lib = g.library;
  lib.setColor(colour::kBlack);
  lib.rectangle(x1, y1, x2, y2);
  lib.setColor(colour::kWhite);
  // The highlight runs up the left edge from highlightBottom, then along the top; a box passes y +
  // 39 and a gauge y + 158.
  lib.moveTo(x1 + 1, highlightBottom);
  lib.lineTo(x1 + 1, y1 + 1);
  lib.lineTo(x2 - 1, y1 + 1);
  // The shadow is two pixels wide inside the right edge and one row inside the bottom edge.
  PatternBar(g, x2 - 2, y1 + 1, x2 - 1, y2 - 1, shadow);
  PatternBar(g, x1 + 1, y2 - 1, x2 - 1, y2 - 1, shadow);
}

void DrawValueBox(GraphicsState& g, const Configuration& c, int x, int y, int v) {
  Box(g, c, x, y, v, 19);
}

void DrawBitsBox(GraphicsState& g, const Configuration& c, int x, int y, int v) {
  Box(g, c, x, y, v, 13);
}

void DrawBarGauge(GraphicsState& g, const Configuration& c, int x, int y, int v) {
  GraphicsLibrary& lib = g.library;
  const int top = y + kGaugeChannelTop;
  const int bottom = top + kGaugeChannelHeight - 1;
  SolidBar(g, x + 1, y + 1, x + 78, y + 158, colour::kLightGrey);
  // The channel fills columns x + 9 to x + 20; the bar later paints columns x + 10 to x + 19
  // within it.
  SolidBar(g, x + 9, top, x + 20, bottom, colour::kDarkGrey);
  lib.setColor(colour::kBlack);
  lib.rectangle(x + 7, top - 2, x + 22, bottom + 2);
  InstrumentFrame(g, x, y, x + 79, y + 159, y + 158, colour::kWhite);

  const VariableDef& def = c.variableDefs[v];
  const GaugeScale scale = LayOutGaugeScale(def.scaleMin, def.scaleMax, def.scaleStep, top);
  lib.setColor(colour::kBlack);
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Centre);
  for (const GaugeTick& t : scale.ticks) {
    // Ticks leave the channel's right edge: 3 pixels long for minor ticks, 6 for major ones, with
    // the label starting at x + 29.
    lib.line(x + 20, t.row, x + (t.major ? 26 : 23), t.row);
    if (t.major) lib.outTextXY(x + 29, t.row + 1, t.label);
  }
  lib.setTextJustify(HorizontalAlign::Centre, VerticalAlign::Centre);
  lib.outTextXY(x + 50, scale.unitRow, VariableFormat(c, v).unit);
  Name(g, c, x, y, v);
}

}  // namespace durnax

/*
 * Draws the diagram's frame and axes. RedrawDiagram splits the screen between the title bar and
 * the button bar into equal pane rows, then uses DrawPanes to frame each pane before its curves
 * are drawn. DrawPaneFrame draws the border and the value axis, then puts the horizontal axis on
 * the zero row if the value range spans zero, otherwise on the bottom edge. It then draws the
 * value ticks and the horizontal axis. Each drawing step sets the colour back to kAxisColour
 * before the next step uses it.
 */
#include "diagram/diagram_drawing.h"

#include <algorithm>
#include <string>

#include "diagram/diagram_context.h"
#include "diagram/nice_scale.h"
#include "diagram/time_text.h"
#include "graphics/graphics_text.h"
#include "graphics/title_bar.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr std::uint8_t kAxisColour = colour::kLightGrey;
constexpr std::uint8_t kGridColour = colour::kBlue;
constexpr std::uint8_t kZeroGridColour = colour::kWhite;
constexpr int kLabelWidth = 6;
constexpr std::size_t kAxisTextMax = 16;
// Rows above and below the panes: the title bar and the button bar.
constexpr int kBarRows = 20;

// Keeps at most kAxisTextMax (16) characters; shorter text comes back unchanged.
std::string Cut(std::string text) {
  if (text.size() > kAxisTextMax) text.resize(kAxisTextMax);
  return text;
}

// The row of value y in a pane from `bottom` up over `height` rows.
int ValueRow(const DiagramPane& pane, const Real6& y) {
  const Real6 height = pane.bottom - pane.top;
  // Example: top 20 and bottom 238 (218 rows) with yMin 0 and yMax 400 put y 200 at 238 - 109,
  // which is row 129. Values outside the range land outside the pane, and callers must filter
  // those rows.
  return pane.bottom - RoundToLong(height * (y - pane.yMin) / (pane.yMax - pane.yMin));
}

// Lines across the pane at every tick of the value axis, or short ticks on it, with labels
// left of it. The ticks on the frame itself get neither.
void DrawValueTicks(DiagramContext& d, const DiagramPane& pane) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  Real6 y = pane.yMin;
  for (int n = 0; n <= kMaxAxisTicks; ++n) {
    const int py = ValueRow(pane, y);
    if (pane.top < py && py < pane.bottom) {
      if (d.diagram.gridOn) {
        // The grid line at value zero is drawn in white. The colour is set back to kAxisColour
        // afterwards, so the labels and the later axes keep it.
        lib.setColor(y.isZero() ? kZeroGridColour : kGridColour);
        lib.line(kPlotLeft + 1, py, g.maxX - 1, py);
        lib.setColor(kAxisColour);
      } else {
        lib.line(kPlotLeft - 3, py, kPlotLeft + 3, py);
      }
      LabelAt(g, kPlotLeft + 3, py, FormatReal(y, kLabelWidth), 4);
    }
    const Real6 next = y + pane.yStep;
    // Stops at the last tick not above yMax. It also stops if yStep is too small to change y in
    // Real6; otherwise one row would be drawn again on every pass, up to kMaxAxisTicks times.
    if (next > pane.yMax || next == y) break;
    y = next;
  }
}

}  // namespace

void RedrawDiagram(DiagramContext& d) {
  DiagramState& s = d.diagram;
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  // The pane count is capped at kMaxPanes, which is the highest index used in panes.
  const int count = std::min(s.paneCount, kMaxPanes);
  if (count < 1) return;
  // Example: maxY 479 and two panes give h = 439 / 2 = 219, so pane 1 takes rows 20..238 and pane
  // 2 takes rows 239..457. The rows left over by the division stay empty above the button bar.
  const int h = (g.maxY - 2 * kBarRows) / count;
  DrawTitleBar(g, d.config.configName);
  lib.setWriteMode(WriteMode::Copy);
  lib.setLineThickness(LineThickness::Normal);
  // Panes are numbered from 1. Pane 0 is the time template and gets no rows here.
  for (int i = 1; i <= count; ++i) {
    DiagramPane& pane = s.panes[i];
    pane.top = static_cast<std::int16_t>((i - 1) * h + kBarRows);
    pane.bottom = static_cast<std::int16_t>(pane.top + h - 1);
  }
  DrawPanes(d, [&d](int i) { DrawPaneFrame(d, i); });
}

void DrawPaneFrame(DiagramContext& d, int i) {
  if (i < 0 || i > kMaxPanes) return;
  const DiagramPane& pane = d.diagram.panes[i];
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  lib.setColor(kAxisColour);
  lib.rectangle(0, pane.top, g.maxX, pane.bottom);
  lib.line(kPlotLeft, pane.top, kPlotLeft, pane.bottom);
  if (!PaneScaleValid(pane)) {
    LabelAt(g, (kPlotLeft + g.maxX) / 2, (pane.top + pane.bottom) / 2, "invalid scale", 5);
    return;
  }
  int axisY = pane.bottom;
  // If zero lies strictly inside the value range, the horizontal axis moves up to the zero row and
  // a line is drawn across the pane there.
  if (pane.yMin < 0 && pane.yMax > 0) {
    axisY = ValueRow(pane, 0);
    lib.line(kPlotLeft, axisY, g.maxX, axisY);
  }
  DrawValueTicks(d, pane);
  DrawHorizontalAxis(d, i, axisY);
}

void DrawHorizontalAxis(DiagramContext& d, int i, int axisY) {
  if (i < 0 || i > kMaxPanes) return;
  const DiagramPane& pane = d.diagram.panes[i];
  if (!PaneScaleValid(pane)) return;
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  const Configuration& config = d.config;
  const bool xy = pane.paneMode == kPaneXy;

  Real6 min, max, step;
  std::string title;
  // An X-Y pane uses the horizontal value range, titled with the name of curve 1's variable. Other
  // panes use the time range, titled with the unit name.
  if (xy) {
    min = pane.xMin;
    max = pane.xMax;
    step = pane.xStep;
    const int v = pane.curves[1];
    title = config.variableDefs[v].name;
  } else {
    min = pane.timeStart;
    max = pane.timeEnd;
    step = pane.timeStep;
    title = std::string(TimeUnitName(pane.timeUnit));
  }
  title = Cut(title);
  // A step too coarse for the range is laid out afresh, on copies: the pane keeps its own.
  if (step.isZero() || (max - min) / 2 < step) NiceScale((g.maxX - kPlotLeft) / 4, min, max, step);

  const Real6 scale = Real6(g.maxX - kPlotLeft) / (max - min);
  // Labels fall on every n-th step, so there are about ten at most. Example: range 0..20 with step
  // 1 gives 20 steps and n = 29 / 10 = 2, so the labels go at 2, 4, 6 and so on.
  const std::int32_t n = (std::max(RoundToLong((max - min) / step), 1) + 9) / 10;
  const Real6 labelStep = Real6(n) * step;
  static const Real6 kNudge = Real6::FromDouble(0.00001);
  static const Real6 kWhole = Real6::FromDouble(0.0001);
  // styleA applies when the zero line lies inside the pane and the grid is off. Ticks then cross
  // that line and their labels sit above it.
  const bool styleA = axisY < pane.bottom && !d.diagram.gridOn;

  // When min is at least 0, the first tick is the next multiple of step after min. For example,
  // min 0 with step 1 starts at 1, which leaves the left edge to the frame.
  Real6 v = (Trunc(min / step) + 1) * step;
  for (int ticks = 0; v < max && ticks <= kMaxAxisTicks; ++ticks) {
    const int x = RoundToLong((v - min) * scale) + kPlotLeft;
    const std::string label =
        Cut(xy ? FormatReal(v, kLabelWidth) : TimeText(RoundToLong(v), pane.timeUnit, kLabelWidth));
    const Real6 q = Abs(v) / labelStep;
    // A tick is labelled when |v| is a whole multiple of labelStep. kNudge lets a quotient just
    // below a whole number, such as 1.999995, count as that number. Ticks within 30 pixels of the
    // right edge, where the title sits, get no label.
    const bool labelled = q - Trunc(q + kNudge) < kWhole && x < g.maxX - 30;
    if (styleA) {
      lib.line(x, axisY + 2, x, axisY - 2);
      if (labelled) LabelAt(g, x, axisY - 4, label, 8);
    } else {
      if (d.diagram.gridOn) {
        lib.setColor(v.isZero() && x > kPlotLeft ? kZeroGridColour : kGridColour);
        lib.line(x, pane.top + 1, x, pane.bottom - 1);
        lib.setColor(kAxisColour);
      } else {
        lib.line(x, axisY, x, axisY - 3);
        lib.line(x, pane.top + 3, x, pane.top);
      }
      if (labelled) LabelAt(g, x, axisY + 1, label, 2);
    }
    const Real6 next = v + step;
    if (next == v) break;
    v = next;
  }
  // The title goes at the right end of the axis: above the zero line in styleA, otherwise below
  // the axis.
  if (styleA)
    LabelAt(g, g.maxX - 5, axisY - 4, title, 7);
  else
    LabelAt(g, g.maxX - 5, axisY + 1, title, 1);
}

}  // namespace durnax

#pragma once
#include <cstdint>
#include <functional>

#include "platform/real6/real6.h"

namespace durnax {

struct DiagramContext;
struct DiagramPane;

// The scaling of one pane in viewport coordinates, origin (50, top).
struct PaneScale {
  Real6 xScale;  // pixels per 0.1 ms, or per physical unit of curve 1 in an X-Y pane
  std::int32_t x0 = 0;
  Real6 yMin;
  Real6 yRange;
  std::int16_t height = 0;
};

// Title bar and all panes over what is on the screen; only while paneCount is at least 1.
void RedrawDiagram(DiagramContext& d);
void DrawPaneFrame(DiagramContext& d, int i);
void DrawHorizontalAxis(DiagramContext& d, int i, int axisY);
PaneScale PaneScaling(const DiagramContext& d, const DiagramPane& pane);
std::int16_t ValueToY(const Real6& value, const PaneScale& scale);
// The viewport x of a record's time, and in an X-Y pane of a horizontal value (physical),
// limited like the rows to +-32000.
std::int32_t TimeToX(const PaneScale& scale, std::int32_t time, std::int32_t dataStartTime);
std::int32_t ValueToX(const PaneScale& scale, const Real6& value);
// Whether the pane's axes can be laid out: both ranges not empty, a positive value step, a
// horizontal step not negative (0 asks for one) and no axis with more than kMaxAxisTicks
// ticks. Other panes are drawn as a frame saying "invalid scale".
bool PaneScaleValid(const DiagramPane& pane);
inline constexpr int kMaxAxisTicks = 1000;
// The value axis of every pane stands at this x; the plotting area runs from it to maxX.
inline constexpr int kPlotLeft = 50;
// Legend and curve c (1..4) of pane i; the caller has set the pane's viewport.
void DrawCurve(DiagramContext& d, const DiagramPane& pane, int c, int i);
// Panes 1 to paneCount in turn: `beforePane` (i), then in the pane's viewport the legend
// and curve of every defined curve, as DrawCurve for each; none in a pane whose scale is
// not valid. The curves over time of all panes read the store in one walk first.
void DrawPanes(DiagramContext& d, const std::function<void(int)>& beforePane);
// The value axis (and in an X-Y pane the horizontal axis) of pane i from the recorded data.
void OptimiseY(DiagramContext& d, int i);

}  // namespace durnax

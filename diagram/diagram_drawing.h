#pragma once
#include <cstdint>

#include "platform/real6.h"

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
// Legend and curve c (1..4) of pane i; the caller has set the pane's viewport.
void DrawCurve(DiagramContext& d, const DiagramPane& pane, int c, int i);
// The value axis (and in an X-Y pane the horizontal axis) of pane i from the recorded data.
void OptimiseY(DiagramContext& d, int i);

}  // namespace durnax

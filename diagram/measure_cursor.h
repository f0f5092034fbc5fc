#pragma once

namespace durnax {

struct DiagramContext;

// The measuring cursor over the diagram on the screen, until Esc.
void MeasureCursor(DiagramContext& d);
void NextMeasureCurve(DiagramContext& d);
void PrevMeasureCurve(DiagramContext& d);

}  // namespace durnax

#pragma once

namespace durnax {

struct DiagramContext;

// The timing diagram screen, from the main menu, until Esc.
void RunTimingDiagram(DiagramContext& d);
// Clears the screen, draws the button bar of diagramMenu and the diagram.
void ShowDiagram(DiagramContext& d);

}  // namespace durnax

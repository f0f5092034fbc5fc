#pragma once
#include <string>
#include <string_view>

namespace durnax {

struct DiagramContext;

// The timing diagram screen, from the main menu, until Esc.
void RunTimingDiagram(DiagramContext& d);
// Clears the screen, draws the button bar of diagramMenu and the diagram.
void ShowDiagram(DiagramContext& d);
// Between the main bar and the save bar.
void SwitchMenu(DiagramContext& d);
// The screen's commands draw in screen coordinates: the whole screen, without clipping.
void UseWholeScreen(DiagramContext& d);
void ClearDiagramScreen(DiagramContext& d);

// The name a trace file's scale file goes by: the trace file's name up to its first ".",
// at most a project name long.
std::string TraceBaseName(std::string_view traceFileName);

}  // namespace durnax

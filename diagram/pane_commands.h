#pragma once

namespace durnax {

struct DiagramContext;

// The pane commands of the diagram's main bar. Each leaves the diagram redrawn; the caller
// draws the button bar again.
// A fifth pane is refused; the panes share the height, each value axis re-fitted to it.
void AddPane(DiagramContext& d);
// The last pane stays; the pane to go is chosen on the screen.
void DeletePane(DiagramContext& d);
// Marks the shown panes one at a time with a yellow frame; selectedPane is the one marked
// when Enter or Esc ends the choice, editorEscaped tells which.
void ChoosePane(DiagramContext& d);
// The settings dialog for a pane, chosen on the screen when there are several.
void ChangePane(DiagramContext& d);
// The settings dialog for the time scale template, whose time axis every pane then takes.
void EditTimeScale(DiagramContext& d);

}  // namespace durnax

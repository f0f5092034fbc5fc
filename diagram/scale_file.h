#pragma once

namespace durnax {

struct DiagramContext;

// The project's ".TIM" file: the five panes and the pane count. The save reports failures
// itself and returns whether the file was written.
bool SaveScaleFile(DiagramContext& d);
// A missing file changes nothing; a damaged one is refused with a warning, panes kept.
void LoadScaleFile(DiagramContext& d);

}  // namespace durnax

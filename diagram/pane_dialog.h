#pragma once
#include <string_view>

#include "lists/list_state.h"

namespace durnax {

struct DiagramContext;
struct DiagramPane;

// Edits pane a (0..4) over the graphics screen; writes it back only when ended with F1 (or a
// change of mode) and the pane passes ValidatePane. The window stays on the screen.
void PaneDialog(DiagramContext& d, int a, std::string_view title, std::string_view extraKeys,
                const ListState& listTemplate);
// 0 when the pane is sound, else the code of the last fault found, checked in the order 1 to
// 6 (the beep has sounded).
int ValidatePane(DiagramContext& d, const DiagramPane& pane);

}  // namespace durnax

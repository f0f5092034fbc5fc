#include "lists/boxed_selection_list.h"

#include "lists/graphics_rows.h"
#include "ui/screen.h"
#include "ui/ui_context.h"

namespace durnax {

BoxedSelectionList::BoxedSelectionList(UiContext& d, const ListState& state, ListItems items)
    : SelectionList(d, state, items) {
  // The base drew its rows before this variant existed; they get their boxes now.
  ResetRowCache();
  RefreshRows();
}

void BoxedSelectionList::DrawLine(int index) {
  SelectionList::DrawLine(index);
  if (TextScreenShown(d_)) return;
  const std::string line = index > s_.last ? std::string(" ") : Item(index);
  DrawFieldBoxes(d_.graphics, s_.x, row_, line);
}

}  // namespace durnax

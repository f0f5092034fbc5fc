#include "lists/boxed_selection_list.h"

#include "lists/graphics_rows.h"
#include "ui/screen.h"
#include "ui/ui_context.h"

namespace durnax {

void BoxedSelectionList::DrawLine(int index) {
  SelectionList::DrawLine(index);
  if (TextScreenShown(d_)) return;
  auto text = [this](int i) { return i > s_.last ? std::string(" ") : Item(i); };
  DrawFieldBoxes(d_.graphics, s_.x, row_, text(index));
  // A box reaches two pixels into the rows above and below it, and the bar of this row's
  // text has just painted over the boxes of its neighbours there: they are drawn again.
  for (int next : {index - 1, index + 1}) {
    const int row = s_.y + next - s_.top;
    if (next >= 0 && row >= s_.y && row <= s_.y + s_.span)
      DrawFieldBoxes(d_.graphics, s_.x, row, text(next));
  }
}

}  // namespace durnax

#pragma once
#include "lists/selection_list.h"

namespace durnax {

// The selection list of graphics screens whose fields stand in 3-D boxes: pick fields raised,
// the others sunken. On the text screen it draws as the plain list.
class BoxedSelectionList : public SelectionList {
 public:
  using SelectionList::SelectionList;

 protected:
  void DrawLine(int index) override;
};

}  // namespace durnax

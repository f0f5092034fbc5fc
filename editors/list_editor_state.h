#pragma once
#include "lists/list_state.h"

namespace durnax {

// A list editor's position, kept for the whole run so that the cursor comes back to the
// entry edited last.
struct ListEditorState {
  ListState list;
};

}  // namespace durnax

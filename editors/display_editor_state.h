#pragma once
#include "lists/list_state.h"

namespace durnax {

// The display definitions editor's list position, kept for the whole run so that the
// cursor comes back to the variable edited last.
struct DisplayEditorState {
  ListState list;
};

}  // namespace durnax

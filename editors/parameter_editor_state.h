#pragma once
#include "lists/list_state.h"

namespace durnax {

// The parameter editor's list position, kept for the whole run so that the cursor comes
// back to the parameter edited last.
struct ParameterEditorState {
  ListState list;
};

}  // namespace durnax

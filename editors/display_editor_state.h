#pragma once
#include "editors/list_editor_state.h"

namespace durnax {

// The display definitions editor keeps only its list position.
using DisplayEditorState = ListEditorState;

}  // namespace durnax

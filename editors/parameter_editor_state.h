#pragma once
#include <cstdint>

#include "editors/list_editor_state.h"

namespace durnax {

// The parameter editor's list position, and what its lines were built from.
struct ParameterEditorState : ListEditorState {
  // The reads of the parameter values and the table loads the list was built after: a
  // newer read (F2, F4, the link's return) builds it again.
  std::uint32_t listedReads = 0;
  std::uint32_t listedLoads = 0;
};

}  // namespace durnax

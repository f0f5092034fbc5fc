#pragma once
#include "editors/editor_context.h"
#include "views/display_state.h"
#include "views/memory_dump_state.h"

namespace durnax {

// The views' own state: the instrument display and the memory dump, over the editors they
// open (the parameter editor over the instrument picture).
struct ViewContext : EditorContext {
  using EditorContext::EditorContext;

  DisplayState display;
  MemoryDumpState memoryDump;
};

}  // namespace durnax

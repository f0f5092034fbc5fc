#pragma once
#include "editors/editor_context.h"
#include "trace/trace_context.h"
#include "views/display_state.h"
#include "views/memory_dump_state.h"

namespace durnax {

// The views' own state: the instrument display and the memory dump, over the editors they
// open (the parameter editor over the instrument picture) and the traces whose ring the
// display reads. The diagram stands on the traces beside it, so the traces are a virtual
// base, held once by the program.
struct ViewContext : EditorContext, virtual TraceContext {
  explicit ViewContext(Machine& m) : LinkContext(m), TraceContext(m), EditorContext(m) {}

  DisplayState display;
  MemoryDumpState memoryDump;
};

}  // namespace durnax

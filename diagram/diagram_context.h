#pragma once
#include "diagram/diagram_state.h"
#include "trace/trace_context.h"

namespace durnax {

// The timing diagram over the traces: it reads the trace store and opens the trace files.
// The views stand on the traces beside it (a virtual base, held once by the program).
struct DiagramContext : virtual TraceContext {
  explicit DiagramContext(Machine& m) : LinkContext(m), TraceContext(m) {}

  DiagramState diagram;
};

}  // namespace durnax

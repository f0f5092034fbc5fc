#pragma once
#include "link/link_context.h"
#include "trace/pc_timer.h"
#include "trace/trace_state.h"
#include "trace/trace_store_state.h"

namespace durnax {

// The PC timer, the trace store and the traces over the link that delivers the traced values.
// Its constructor installs the trace files' entries of the file operations. The editors stand
// on the link beside it, so the link is a virtual base that the program holds once; the views
// and the diagram, side by side on the traces, take this context as a virtual base for the
// same reason.
struct TraceContext : virtual LinkContext {
  explicit TraceContext(Machine& m);

  PcTimerState pcTimer;
  TraceStoreState traceStore;
  TraceState trace;
};

}  // namespace durnax

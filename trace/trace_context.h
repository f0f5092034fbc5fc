#pragma once
#include "link/link_context.h"
#include "trace/pc_timer.h"
#include "trace/trace_store_state.h"

namespace durnax {

// The PC timer and the trace store over the link that delivers the traced values.
struct TraceContext : LinkContext {
  using LinkContext::LinkContext;

  PcTimerState pcTimer;
  TraceStoreState traceStore;
};

}  // namespace durnax

#pragma once
#include <string>

#include "trace/slow_trace.h"
#include "trace/trace_pages.h"
#include "trace/trace_set.h"

namespace durnax {

// The traces: the set of each kind (loaded at start-up, edited on the trace screens), the
// PC slow trace's sampling, and the data found in the trace store.
struct TraceState {
  TraceSet slowTraceSet = DefaultTraceSet();
  TraceSet fastTraceSet = DefaultTraceSet();
  SlowTraceState slow;
  TraceDataRange data;
  bool noStoreTold = false;           // the missing store has been reported once
  std::string csvFileName = "TRACE";  // the name the ".CSV" chooser offers, given last time
};

}  // namespace durnax

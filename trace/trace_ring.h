#pragma once

namespace durnax {

struct TraceContext;

// Moves full halves of the trace ring into the trace store.
void FlushTraceRing(TraceContext& d);
// The PC slow trace's state: 0 running, 1 stopped, 2 triggered.
int PcTraceState(const TraceContext& d);

}  // namespace durnax

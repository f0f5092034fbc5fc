#pragma once

namespace durnax {

struct TraceContext;

// Moves full halves of the trace ring into the trace store.
void FlushTraceRing(TraceContext& d);
// Empties the whole trace store and the ring's first half; the next flush writes the store's
// first page. The display stream capture pauses meanwhile and keeps its state.
void ClearTraceStore(TraceContext& d);
// The PC slow trace's state: 0 running, 1 stopped, 2 triggered.
int PcTraceState(const TraceContext& d);

}  // namespace durnax

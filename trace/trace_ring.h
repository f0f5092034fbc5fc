#pragma once

namespace durnax {

struct Durnax;

// Moves full halves of the trace ring into the trace store.
void FlushTraceRing(Durnax& d);
// The PC slow trace's state: 0 running, 1 stopped, 2 triggered.
int PcTraceState(const Durnax& d);

}  // namespace durnax

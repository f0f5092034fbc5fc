#include "trace/trace_ring.h"

#include "app/durnax.h"

namespace durnax {

void FlushTraceRing(Durnax& d) {
  // Nothing records into the ring while no trace runs; the flags stay clear.
  d.traceStore.ringFirstHalfFull = false;
  d.traceStore.ringSecondHalfFull = false;
}

int PcTraceState(const Durnax&) {
  return 1;
}

}  // namespace durnax

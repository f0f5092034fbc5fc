#include "trace/trace_ring.h"

#include "trace/trace_context.h"

namespace durnax {

void FlushTraceRing(TraceContext& d) {
  // Nothing records into the ring while no trace runs; the flags stay clear.
  d.link.ringFirstHalfFull = false;
  d.link.ringSecondHalfFull = false;
}

int PcTraceState(const TraceContext&) {
  return 1;
}

}  // namespace durnax

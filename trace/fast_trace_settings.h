#pragma once

#include "trace/trace_set.h"

namespace durnax {

struct TraceContext;

// Reads the converter's seven trace settings into `set`, one transaction each, stopping at
// the first that fails (no reply, a bad checksum, or a reply too short for its setting); a
// failed read leaves `set` as it was. Returns whether the screen
// must show that the converter's set is not the PC's:
// - with `compare`, `set` keeps the PC's values in any case, and the answer is whether the
//   converter holds another set (a failed read compares equal, so it shows nothing);
// - without it, `set` takes the converter's values, and the answer is whether the read failed.
bool ReadFastTraceSet(TraceContext& d, TraceSet& set, bool compare);

}  // namespace durnax

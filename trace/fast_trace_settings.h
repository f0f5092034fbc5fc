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

// Stops the converter's recorder and sends it settings 1..6 of `set`, as send-only commands.
// The share before the trigger goes out as the samples after it, computed from the buffer
// length the converter reports, which `set` keeps. Returns whether all six went out; without
// a valid buffer length the write ends after setting 5. A later read is the only check that
// the converter took them.
bool WriteFastTraceSet(TraceContext& d, TraceSet& set);

}  // namespace durnax

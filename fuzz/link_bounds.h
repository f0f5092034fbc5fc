#pragma once
#include "fuzz/fuzz_check.h"
#include "link/link_state.h"
#include "link/trace_record.h"

namespace durnax::fuzz {

// The receive handler's state after any character, whatever came on the line: indexes
// within the buffers they index, counters within their ranges. A fuzz target aborts on the
// first violation, so that the engine keeps the input.
inline void CheckLinkBounds(const LinkState& l) {
  const bool ok = l.frameIndex <= 6000 && l.lineErrorCount >= 0 && l.lineErrorCount <= 30 &&
                  l.receiveLength >= 0 && l.receiveLength <= 6000 &&
                  l.TraceRingIndex < kTraceRingSize && l.currentHeader <= 255;
  Check(ok);
}

}  // namespace durnax::fuzz

#pragma once

namespace durnax {

struct TraceContext;

// The two entries of the trace menu: the set-up of the PC's slow trace ("PC long time
// trace") and of the converter's fast trace ("Converter internal trace"). Each edits its
// kind's set; F2 leaves and saves it to its file, Esc leaves without saving the file. The
// set in memory keeps the edits either way. A slow trace started here goes on after the
// screen is left.
void RunSlowTraceScreen(TraceContext& d);
void RunFastTraceScreen(TraceContext& d);

}  // namespace durnax

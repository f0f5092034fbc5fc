#pragma once
#include "trace/trace_csv.h"

namespace durnax {

struct TraceContext;

// "Export Trace as CSV": asks for a ".CSV" name (offering the one given last, and asking
// before overwriting) and writes the records of the data last found in the store that lie
// in `window` as TraceCsvText; then says for a second what went into which file. Without a
// store, or without a record to write, it says so and writes nothing.
void ExportTraceCsv(TraceContext& d, const TraceWindow& window = {});

}  // namespace durnax

#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "trace/trace_set.h"
#include "trace/trace_store_state.h"

namespace durnax {

struct TraceContext;

// The last set of each kind of trace, kept from one run to the next: one 128-byte set.
inline constexpr std::string_view kSlowTraceSetFile = "DURNAX.TSS";
inline constexpr std::string_view kFastTraceSetFile = "DURNAX.TSF";

// Trace data files hold whole pages of the trace store, 1024 records of 8 bytes each, oldest
// first, without a header. The largest store a run can have bounds what such a file holds.
inline constexpr std::string_view kTraceFileExtension = "TRC";
inline constexpr std::size_t kLargestTraceFileBytes = std::size_t{kMaxTraceStoreKb} * 1024;

// Why a trace data file of `size` bytes cannot be loaded; empty when it can.
std::string TraceFileProblem(std::size_t size);

// At start-up: the slow trace stopped, both set files loaded.
void LoadTraceSetFiles(TraceContext& d);
// A missing file gives the default set. A file that cannot be read or is shorter than a set
// is refused with a warning naming it, and `set` stays as it was; one that is longer is read
// up to its first 128 bytes. What is read is repaired (RepairTraceSet). False when refused.
bool LoadTraceSetFile(TraceContext& d, std::string_view name, TraceSet& set);
// Replaces the file through a temporary file; a failure is shown in a warning naming the
// file and the reason, and the previous file stays. True when written.
bool SaveTraceSetFile(TraceContext& d, std::string_view name, const TraceSet& set);

// "SAVE Trace": asks for a ".TRC" name (offering traceFileName, which receives the choice,
// and asking before overwriting) and writes every page that holds data from dataStart to
// dataEnd of the data last found in the store. The file is replaced through a temporary
// file, so a failed write leaves the previous one.
void SaveTrace(TraceContext& d);
// "LOAD Trace": asks for a ".TRC" name and puts the file's pages into the emptied store from
// its first page on, the last page filled up with empty records; a file larger than the
// store leaves its last pages. The display capture is switched off. A file that is not a
// whole number of records, or larger than any store, is refused with a warning naming it
// and the store stays as it was. editorEscaped stays set unless a file was loaded.
void LoadTrace(TraceContext& d);

}  // namespace durnax

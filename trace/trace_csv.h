#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "config/configuration.h"
#include "link/trace_record.h"

namespace durnax {

// A part of a recording by time since its first record (0.1 ms), both ends included.
struct TraceWindow {
  bool limited = false;  // false: the whole recording
  std::int32_t from = 0;
  std::int32_t to = 0;
};

struct TraceCsv {
  std::string text;
  int rows = 0;       // sample rows, without the header
  int variables = 0;  // value columns
};

// Recorded values as comma-separated text for spreadsheets (RFC 4180, UTF-8, "." as the
// decimal point, lines ending in CR LF): a header "Time [s]" and "NAME [unit]" per variable,
// in the order of their first records; then one row per sample time, the time in seconds
// since the first record of the recording and each value in its physical unit. Records in a
// row share their time; a variable without a record at that time leaves its cell empty,
// and a second record of the same variable at the same time starts a new row. A format
// that is no number gives the raw value. Empty records are skipped.
TraceCsv TraceCsvText(const Configuration& c, std::span<const TraceRecord> records,
                      const TraceWindow& window = {});

// What the text holds, for the note after writing it: "100 rows of 3 variables".
std::string TraceCsvSummary(const TraceCsv& csv);

// A field quoted as RFC 4180 asks when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace durnax

/*
 * Builds the export text in two passes over the records. The first pass skips empty records and
 * takes the time origin from the first valid record. It then applies the window and gives each
 * variable a column in the order it first appears. The second pass groups consecutive kept records
 * into rows, closing a row when the time changes or a column would be filled twice. Values become
 * physical text with enough decimals to show one raw step.
 */
#include "trace/trace_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "config/physical_values.h"
#include "platform/bytes/cp437.h"
#include "platform/real6/number_format.h"

namespace durnax {
namespace {

// The trace clock counts 0.1 ms, so 10000 ticks make a second.
constexpr std::int32_t kTicksPerSecond = 10000;
constexpr int kMostDecimals = 6;

// Example: first 4294967290 and time 6 give 12; a time before the first gives a negative count.
std::int32_t Since(std::uint32_t time, std::uint32_t first) {
  // The trace clock wraps at 2^32: times count on from the first record along that circle.
  return static_cast<std::int32_t>(time - first);
}

// The sign is handled apart so negative times keep their fraction: -12345 gives "-1.2345", and 7
// gives "0.0007".
std::string SecondsText(std::int32_t ticks) {
  // Widened first, so that the magnitude of the most negative 32-bit value fits.
  const std::int64_t t = ticks;
  const std::int64_t whole = std::llabs(t) / kTicksPerSecond;
  std::string fraction = std::to_string(std::llabs(t) % kTicksPerSecond);
  fraction.insert(0, 4 - fraction.size(), '0');
  return (t < 0 ? "-" : "") + std::to_string(whole) + "." + fraction;
}

// The places a value of the format needs: its own decimals, and those of its factor, so
// that one raw step shows.
int ValueDecimals(const FormatDef& f) {
  int places = std::clamp<int>(f.decimals, 0, kMostDecimals);
  const double factor = std::fabs(f.factor.toDouble());
  double scaled = factor;
  int needed = 0;
  // Multiplies the factor by 10 until it comes within a relative 1e-6 of a whole number, at most
  // six times: 0.25 needs 2, 0.1 needs 1, 3 needs 0.
  while (needed < kMostDecimals && std::fabs(scaled - std::round(scaled)) > 1e-6 * (scaled + 1)) {
    scaled *= 10;
    ++needed;
  }
  return std::max(places, needed);
}

std::string ValueText(const Configuration& c, int v, std::int16_t value) {
  const FormatDef& f = VariableFormat(c, v);
  const auto raw = static_cast<std::uint16_t>(value);
  if (f.valueType != 0 && f.valueType != 1) return std::to_string(raw);
  return RealText(VariableToPhysical(c, raw, v), 0, ValueDecimals(f));
}

std::string HeaderName(const Configuration& c, int v) {
  const std::string& name = c.variableDefs[v].name;
  // A variable without a name is headed by its number.
  std::string text = name.empty() ? "Variable " + std::to_string(v) : Cp437ToUtf8(name);
  return text + " [" + Cp437ToUtf8(VariableFormat(c, v).unit) + "]";
}

}  // namespace

std::string TraceCsvSummary(const TraceCsv& csv) {
  return std::to_string(csv.rows) + (csv.rows == 1 ? " row of " : " rows of ") +
         std::to_string(csv.variables) + (csv.variables == 1 ? " variable" : " variables");
}

std::string CsvField(std::string_view text) {
  // Text without those characters passes unchanged; otherwise a"b becomes "a""b", with quotes
  // doubled and the field wrapped.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

TraceCsv TraceCsvText(const Configuration& c, std::span<const TraceRecord> records,
                      const TraceWindow& window) {
  TraceCsv csv;
  std::uint32_t first = 0;
  bool anyRecord = false;
  std::vector<const TraceRecord*> kept;
  // Maps a variable number to its column, -1 while unseen; the guard below keeps every index
  // inside it.
  std::vector<int> column(Configuration::kVariables, -1);
  std::vector<int> variables;
  for (const TraceRecord& r : records) {
    if (r.variable == 0 || r.variable >= Configuration::kVariables) continue;
    // The origin is the first valid record even when it lies outside the window, so window bounds
    // and row times count from the recording's start.
    if (!anyRecord) first = r.time;
    anyRecord = true;
    const std::int32_t at = Since(r.time, first);
    if (window.limited && (at < window.from || at > window.to)) continue;
    kept.push_back(&r);
    if (column[r.variable] < 0) {
      column[r.variable] = static_cast<int>(variables.size());
      variables.push_back(r.variable);
    }
  }
  csv.variables = static_cast<int>(variables.size());

  csv.text = "Time [s]";
  for (int v : variables) csv.text += "," + CsvField(HeaderName(c, v));
  csv.text += "\r\n";

  // Cells hold the current row's texts; filled marks which belong to it, so a cell left from an
  // earlier row is never printed.
  std::vector<std::string> cells(variables.size());
  std::vector<bool> filled(variables.size(), false);
  bool open = false;
  std::uint32_t rowTime = 0;
  auto endRow = [&] {
    if (!open) return;
    csv.text += SecondsText(Since(rowTime, first));
    for (std::size_t k = 0; k < cells.size(); ++k) {
      csv.text += ',';
      if (filled[k]) csv.text += cells[k];
      filled[k] = false;
    }
    csv.text += "\r\n";
    ++csv.rows;
    open = false;
  };
  for (const TraceRecord* r : kept) {
    const auto k = static_cast<std::size_t>(column[r->variable]);
    // Example: records at times 100, 100, 200 for variables A, B, A give a row at 100 with A and
    // B, and a row at 200 with A.
    if (open && (r->time != rowTime || filled[k])) endRow();
    open = true;
    rowTime = r->time;
    cells[k] = ValueText(c, r->variable, r->value);
    filled[k] = true;
  }
  // Closes the last row; with nothing kept no row was opened and rows stays 0.
  endRow();
  return csv;
}

}  // namespace durnax

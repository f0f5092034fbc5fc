// The recorded trace as CSV, three ways: File Operations "Export Trace as CSV", the timing
// diagram's X over the time it shows, and `durnax --export-csv` on the saved trace file.
// Python's csv module reads each file back; the values are compared with the records
// decoded from the trace file and the simulator's formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "link/trace_record.h"
#include "tests/harness/command_output.h"
#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/slow_trace_script.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

using testing::ReadFile;

// The simulator's formats of the three: header, factor, offset, signed.
struct Format {
  const char* header;
  double factor;
  bool isSigned;
};
const std::map<int, Format> kFormats = {{2, {"N_MOTOR [1/min]", 1.0, true}},
                                        {1, {"SPEED [km/h]", 0.1, true}},
                                        {12, {"U_BAT [V]", 0.01, false}}};

// The rows as Python's csv reader gives them, one cell per tab-separated field; the reader
// itself checks that every row has the header's width.
std::vector<std::vector<std::string>> ReadWithPython(const std::filesystem::path& file) {
  const std::string script =
      "import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    rows = list(csv.reader(f, strict=True))\n"
      "assert all(len(r) == len(rows[0]) for r in rows), 'ragged rows'\n"
      "for r in rows: print('\\t'.join(r))\n";
  const std::filesystem::path py = file.parent_path() / "read_csv.py";
  std::ofstream(py) << script;
  const testing::CommandOutput run =
      testing::RunCommand("python3 '" + py.string() + "' '" + file.string() + "'");
  EXPECT_EQ(run.status, 0) << file;
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    rows.push_back(cells);
  }
  return rows;
}

// Every row of the CSV against the records: each cell is the record of its column's
// variable at the row's time (in order), or empty; every record within [0, until] s is met.
void CompareWithRecords(const std::vector<std::vector<std::string>>& rows,
                        const std::vector<TraceRecord>& records, double until) {
  ASSERT_GE(rows.size(), 2u);
  const std::vector<std::string>& header = rows[0];
  ASSERT_EQ(header.size(), 4u);
  EXPECT_EQ(header[0], "Time [s]");
  std::map<int, int> column;
  for (const auto& [v, format] : kFormats)
    for (std::size_t k = 1; k < header.size(); ++k)
      if (header[k] == format.header) column[v] = static_cast<int>(k);
  ASSERT_EQ(column.size(), 3u) << ::testing::PrintToString(header);
  EXPECT_EQ(column[2], 1) << "the order of the channels";

  const std::uint32_t first = records.front().time;
  std::size_t next = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string>& row = rows[i];
    const double seconds = std::stod(row[0]);
    for (std::size_t k = 1; k < row.size(); ++k) {
      if (row[k].empty()) continue;
      ASSERT_LT(next, records.size());
      const TraceRecord& r = records[next++];
      SCOPED_TRACE("row " + std::to_string(i) + " column " + std::to_string(k));
      EXPECT_EQ(column[r.variable], static_cast<int>(k));
      EXPECT_NEAR(seconds, (r.time - first) / 10000.0, 1e-9);
      const Format& f = kFormats.at(r.variable);
      const double raw = f.isSigned ? r.value : static_cast<std::uint16_t>(r.value);
      EXPECT_NEAR(std::stod(row[k]), raw * f.factor, 1e-9 + f.factor / 2);
    }
  }
  // The rows hold every record up to the end of the window, and no other.
  std::size_t inWindow = 0;
  for (const TraceRecord& r : records) inWindow += (r.time - first) / 10000.0 <= until + 1e-9;
  EXPECT_EQ(next, inWindow);
}

TEST(CsvExport, FileOperationsDiagramAndCommandLineWriteWhatWasRecorded) {
  const testing::TempDir dir("e2e-csv");
  // N_MOTOR, SPEED, U_BAT
  testing::WriteFile(dir.path() / "DURNAX.TSS", testing::SlowTraceSetFile({2, 1, 12}));
  ASSERT_EQ(testing::RunDurnax(dir, "--link sim --read-config DEFAULT"), 0)
      << ReadFile(dir.path() / "err.txt");
  std::ofstream(dir.path() / "s.txt") << testing::RecordSlowTraceLines(3)
                                      << "key 8\n"
                                         "wait-text \"File Operations\"\n"
                                         "key 3\n"
                                         "type RUN\n"
                                         "key Enter\n"
                                         "wait 1s\n"
                                         "key 9\n"
                                         "type RUN\n"
                                         "key Enter\n"
                                         "wait-text \"Wrote RUN.CSV: \"\n"
                                         "wait 2s\n"
                                         "key 0\n"
                                         "wait-text \"Main Menu\"\n"
                                         "key 6\n"
                                         "wait 1s\n"
                                         // The time shown: 0 to 1 s in steps of 0.5 s.
                                         "key T A-t Enter\n"
                                         "type 1\n"
                                         "key Enter Down Down Enter\n"
                                         "type 0.5\n"
                                         "key Enter F1 X\n"
                                         "type WIN\n"
                                         "key Enter\n"
                                         // Its note stands on the graphics screen.
                                         "wait 2s\n"
                                         "key Esc\n"
                                         "wait 1s\n" +
                                             testing::QuitFromMainMenuLines();
  ASSERT_EQ(testing::RunDurnax(dir, "--headless --script s.txt --virtual-time --sim DEFAULT"), 0)
      << ReadFile(dir.path() / "err.txt");

  const std::string trace = ReadFile(dir.path() / "RUN.TRC");
  ASSERT_EQ(trace.size() % 8192, 0u);
  std::vector<TraceRecord> records;
  for (std::size_t at = 0; at < trace.size(); at += TraceRecord::kBytes) {
    const TraceRecord r =
        DecodeTraceRecord(reinterpret_cast<const std::uint8_t*>(trace.data()) + at);
    if (r.variable != 0) records.push_back(r);
  }
  ASSERT_GT(records.size(), 60u);

  ASSERT_EQ(testing::RunDurnax(dir, "--export-csv run.trc -o cli.csv"), 0)
      << ReadFile(dir.path() / "err.txt");
  EXPECT_NE(ReadFile(dir.path() / "out.txt").find("Wrote cli.csv: "), std::string::npos);

  const double whole = 1e9;
  for (const char* name : {"RUN.CSV", "cli.csv"}) {
    SCOPED_TRACE(name);
    CompareWithRecords(ReadWithPython(dir.path() / name), records, whole);
  }
  EXPECT_EQ(ReadFile(dir.path() / "RUN.CSV"), ReadFile(dir.path() / "cli.csv"));
  {
    SCOPED_TRACE("WIN.CSV");
    CompareWithRecords(ReadWithPython(dir.path() / "WIN.CSV"), records, 1.0);
  }

  // A file that is not a trace file: status 2 and the reason.
  testing::WriteFile(dir.path() / "BAD.TRC", "not records");
  EXPECT_EQ(testing::RunDurnax(dir, "--export-csv BAD.TRC"), 2);
  EXPECT_NE(ReadFile(dir.path() / "err.txt").find("not a whole number of trace records"),
            std::string::npos);
  EXPECT_EQ(testing::RunDurnax(dir, "--export-csv MISSING.TRC"), 2);
  EXPECT_NE(ReadFile(dir.path() / "err.txt").find("cannot read the trace file"), std::string::npos);
}

}  // namespace
}  // namespace durnax

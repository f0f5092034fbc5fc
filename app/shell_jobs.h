#pragma once
#include <iosfwd>
#include <string>

namespace durnax {

struct Durnax;

// The routine jobs a depot runs from a shell, one converter per call: no screen, a plain
// report on standard output, the reason for a failure on standard error, and an exit
// status for each outcome.
struct ShellJob {
  enum class Kind { kNone, kReadConfig, kReadParams, kCompare, kWriteParams, kExportCsv };
  Kind kind = Kind::kNone;
  std::string file;  // the parameter file, or the trace file of --export-csv (a host path)
  // --export-csv: the project whose configuration names the variables (empty: the
  // program's project argument), and the CSV file (empty: standard output).
  std::string project;
  std::string output;
  bool yes = false;  // --write-params writes; without it only the differences are listed
};

namespace shell_exit {
inline constexpr int kDone = 0;          // done; compare: no differences; write: all written
inline constexpr int kDiffer = 1;        // compare: some differ; write: some not written
inline constexpr int kUsage = 2;         // as for every other use of the program
inline constexpr int kNoAnswer = 4;      // no converter link, or it does not (or no longer) answer
inline constexpr int kWrongVersion = 5;  // the file belongs to another software version
inline constexpr int kFileError = 6;     // a file that cannot be read or written
inline constexpr int kBackupFailed = 7;  // the backup before writing failed: nothing written
}  // namespace shell_exit

// Runs the job for the project of the program's arguments (DEFAULT without one), with the
// settings of DURNAX.INI and the line chosen there or on the command line. Returns the exit
// status.
int RunShellJob(Durnax& d, const ShellJob& job, std::ostream& out, std::ostream& err);

}  // namespace durnax

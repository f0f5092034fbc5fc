/*
 * Runs the command-line jobs of RunShellJob against a simulated converter: reading parameters,
 * comparing, writing, and reading the configuration. Each JobBench has its own UiFixture and
 * directory. Its run sets the link line, builds one ShellJob, and captures the status and both
 * output streams. Options in the line string pick converter behaviour, such as refusing writes to
 * a parameter, falling silent after some writes, or a sleeping start. The tests check saved files,
 * the differences listed with their marks, that writing needs yes and makes a backup first, and
 * the exit status of each failure, with no parameter written.
 */
#include "app/shell_jobs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/durnax.h"
#include "editors/parameter_backup.h"
#include "editors/parameter_file.h"
#include "platform/pc/dos_files.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "sim/simulator_backend.h"
#include "tests/harness/file_text.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

using testing::ReadFile;
using testing::UiFixture;
using testing::WriteFile;
using Kind = ShellJob::Kind;

struct JobResult {
  // The status starts at -1, so a result never filled in cannot pass for success.
  int status = -1;
  std::string out, err;
};

// Parameters of the simulated converter at the customer level (the default of DURNAX.INI):
// level 2 may be written, level 0 may not. SPD_KP (7) is the one a converter started with
// refuse-writes=7 keeps.
constexpr int kSlowLimit = 3;  // SPD_LIMIT_SLOW, level 2
constexpr int kRampUp = 4;     // SPD_RAMP_UP, level 2
constexpr int kRampDown = 5;   // SPD_RAMP_DOWN, level 0
constexpr int kKp = 7;         // SPD_KP, level 2
constexpr int kHoldTime = 10;  // SPD_HOLD_TIME, level 2

// A line of a parameter file with another value for the parameter of that name.
std::string WithValue(std::string file, const std::string& name, const std::string& value) {
  // Finds the line ending in two blanks, the name and CRLF, then replaces everything before the
  // name with "  0  " and the new value. The line's number thus becomes 0, yet the expected output
  // still shows each parameter's own number.
  const std::size_t end = file.find("  " + name + "\r\n");
  EXPECT_NE(end, std::string::npos) << name;
  // Adding 2 steps past the CRLF that ends the line before.
  const std::size_t start = file.rfind("\r\n", end) + 2;
  file.replace(start, end - start, "  0  " + value);
  return file;
}

// The value a parameter file gives a parameter, as written.
double ValueIn(const std::string& file, const std::string& name) {
  const std::size_t end = file.find("  " + name + "\r\n");
  EXPECT_NE(end, std::string::npos) << name;
  const std::size_t start = file.rfind("\r\n", end) + 2;
  std::istringstream line(file.substr(start, end - start));
  int number = 0;
  double value = 0;
  // The number comes first and the value second on each line.
  line >> number >> value;
  return value;
}

// A program for jobs in a directory of its own; the first job chooses the line for all.
class JobBench {
 public:
  JobResult run(const std::string& line, Kind kind, const std::string& file = "",
                bool yes = false) {
    f.d().link.linkOverride = line;
    ShellJob job;
    job.kind = kind;
    // The file is taken relative to the fixture's directory; an empty name gives the directory
    // itself, as for kReadConfig.
    job.file = (f.directory() / file).string();
    // yes stands for the confirmation that kWriteParams needs; without it nothing is written.
    job.yes = yes;
    std::ostringstream out, err;
    JobResult r;
    r.status = RunShellJob(f.d(), job, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  sim::Converter& converter() {
    // A dynamic_cast to a reference throws std::bad_cast when the backend is no simulator, so this
    // works only with "sim" lines.
    return dynamic_cast<sim::SimulatorBackend&>(*f.d().link.uart->backend()).converter();
  }
  std::string file(const std::string& name) { return ReadFile(f.directory() / name); }
  void put(const std::string& name, const std::string& bytes) {
    WriteFile(f.directory() / name, bytes);
  }
  // The converter's parameters in a file, then five of them changed in it: two the user may
  // write, one the converter refuses, one the customer level may not write, one no format
  // can hold.
  std::string fileWithFiveDifferences(const std::string& line) {
    // NOW.PAR keeps the values from before any change; the backup test compares against it.
    const JobResult saved = run(line, Kind::kReadParams, "NOW.PAR");
    EXPECT_EQ(saved.status, 0) << saved.err;
    std::string text = file("NOW.PAR");
    // SPD_LIMIT_SLOW and SPD_RAMP_UP are writable at level 2, SPD_KP is the one refuse-writes=7
    // keeps, and SPD_RAMP_DOWN is level 0, which the customer level may not write.
    for (const auto& [name, delta] : {std::pair{"SPD_LIMIT_SLOW", 1.0},
                                      {"SPD_RAMP_UP", 10.0},
                                      {"SPD_KP", 1.0},
                                      {"SPD_RAMP_DOWN", 10.0}}) {
      std::ostringstream v;
      v << ValueIn(text, name) + delta;
      text = WithValue(text, name, v.str());
    }
    // 99999999 is far beyond 65535, the largest value of the 16-bit parameterValue, which gives
    // the "out of range" mark.
    return WithValue(text, "SPD_HOLD_TIME", "99999999");
  }

  UiFixture f;
};

class ShellJobs : public ::testing::Test, public JobBench {};

TEST_F(ShellJobs, ReadParamsSavesAFileThatComparesEqual) {
  const JobResult saved = run("sim", Kind::kReadParams, "TRUCK.PAR");
  EXPECT_EQ(saved.status, 0) << saved.err;
  const std::string text = file("TRUCK.PAR");
  // rfind with position 0 matches only at the start, so the file must begin with the version line
  // and the column header.
  EXPECT_EQ(text.rfind("VCSW 3.17 K390\r\n ID   Value    Name\r\n", 0), 0u) << text;
  EXPECT_NE(saved.out.find("saved in"), std::string::npos) << saved.out;

  const JobResult compared = run("sim", Kind::kCompare, "TRUCK.PAR");
  EXPECT_EQ(compared.status, 0) << compared.out << compared.err;
  EXPECT_NE(compared.out.find("No differences"), std::string::npos) << compared.out;
}

TEST_F(ShellJobs, CompareListsTheDifferencesWithTheirMarks) {
  put("NEW.PAR", fileWithFiveDifferences("sim"));
  const JobResult r = run("sim", Kind::kCompare, "NEW.PAR");
  // Status 1 means differences were found, against 0 for none.
  EXPECT_EQ(r.status, 1) << r.err;
  for (const char* expected : {"  3  SPD_LIMIT_SLOW", "  4  SPD_RAMP_UP", "  7  SPD_KP",
                               "not writable", "out of range", "5 parameters differ"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  // The marks stand on the lines they belong to.
  const std::size_t rampDown = r.out.find("SPD_RAMP_DOWN");
  // The mark has to come before the next newline after the name, that is, on the same line.
  EXPECT_NE(r.out.find("not writable", rampDown), std::string::npos);
  EXPECT_LT(r.out.find("not writable", rampDown), r.out.find('\n', rampDown)) << r.out;
  const std::size_t hold = r.out.find("SPD_HOLD_TIME");
  EXPECT_LT(r.out.find("out of range", hold), r.out.find('\n', hold)) << r.out;
}

TEST_F(ShellJobs, WriteWithoutYesWritesNothing) {
  put("NEW.PAR", fileWithFiveDifferences("sim"));
  // Counting write commands before and after shows that no write reached the converter.
  const std::uint32_t writes = converter().commandCount(command::kWriteParameter);
  const JobResult r = run("sim", Kind::kWriteParams, "NEW.PAR");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Nothing written"), std::string::npos) << r.out;
  EXPECT_EQ(converter().commandCount(command::kWriteParameter), writes);
  // Without a write there is no backup either.
  EXPECT_TRUE(ProjectBackups(f.machine().files, "DEFAULT").empty());
}

TEST_F(ShellJobs, WriteBacksUpWritesAndReportsEachRefusal) {
  put("NEW.PAR", fileWithFiveDifferences("sim:refuse-writes=7"));
  const std::uint16_t before[] = {converter().parameterValue(kSlowLimit),
                                  converter().parameterValue(kRampUp),
                                  converter().parameterValue(kKp)};
  const JobResult r = run("sim:refuse-writes=7", Kind::kWriteParams, "NEW.PAR", true);
  // Status 1 because three of the five are not written.
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(converter().parameterValue(kSlowLimit), before[0]);
  EXPECT_NE(converter().parameterValue(kRampUp), before[1]);
  // Parameter 7 is unchanged because the simulator refuses writes to it.
  EXPECT_EQ(converter().parameterValue(kKp), before[2]);
  for (const char* expected :
       {"  3  SPD_LIMIT_SLOW: written", "  4  SPD_RAMP_UP: written",
        "  7  SPD_KP: refused, the converter keeps", "SPD_RAMP_DOWN: not written, not writable",
        "SPD_HOLD_TIME: not written, out of range", "2 written, 3 not written"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;

  // The backup holds the values from before the write.
  const auto backups = ProjectBackups(f.machine().files, "DEFAULT");
  ASSERT_EQ(backups.size(), 1u);
  const std::string backup = file("BACKUP/" + backups[0].fileName.substr(7));
  // The backup matches NOW.PAR, so it was taken before any value changed.
  EXPECT_EQ(backup, file("NOW.PAR"));
  EXPECT_NE(r.out.find("Backup BACKUP/DEFAULT-19990301-08"), std::string::npos) << r.out;
}

TEST_F(ShellJobs, AConverterThatFallsSilentHalfWayIsToldAndTheRestNamed) {
  put("NEW.PAR", fileWithFiveDifferences("sim:silent-after-writes=2"));
  // Only the first write is confirmed. The second is sent but its read-back gets no answer, so it
  // counts as not written. The last three are not tried, giving 1 written and 4 not.
  const JobResult r = run("sim:silent-after-writes=2", Kind::kWriteParams, "NEW.PAR", true);
  // A converter falling silent has its own status, not the 1 of partial refusals.
  EXPECT_EQ(r.status, shell_exit::kNoAnswer) << r.out << r.err;
  EXPECT_NE(r.out.find("  3  SPD_LIMIT_SLOW: written"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  4  SPD_RAMP_UP: no answer to the read-back"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  7  SPD_KP: not written, the converter stopped answering"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1 written, 4 not written"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("stopped answering"), std::string::npos) << r.err;
}

TEST_F(ShellJobs, FailuresHaveTheirOwnStatusAndWriteNothing) {
  const std::string changed = fileWithFiveDifferences("sim");
  std::string otherVersion = changed;
  // The first line holds the software version; another version makes the write fail with
  // kWrongVersion.
  otherVersion.replace(0, otherVersion.find("\r\n"), "VCSW 3.18 K390");
  struct Case {
    const char* what;
    const char* line;
    Kind kind;
    const char* file;
    int status;
  } cases[] = {
      {"missing file", "sim", Kind::kCompare, "NONE.PAR", shell_exit::kFileError},
      {"no parameter file", "sim", Kind::kCompare, "BIG.PAR", shell_exit::kFileError},
      {"other software", "sim", Kind::kWriteParams, "OTHER.PAR", shell_exit::kWrongVersion},
      {"no converter", "none", Kind::kWriteParams, "NEW.PAR", shell_exit::kNoAnswer},
      {"no converter", "none", Kind::kReadConfig, "", shell_exit::kNoAnswer},
      {"converter gone", "sim:silence-at=0,silence-for=1000", Kind::kReadParams, "X.PAR",
       shell_exit::kNoAnswer},
      {"backup fails", "sim", Kind::kWriteParams, "NEW.PAR", shell_exit::kBackupFailed},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh bench, so its own line is used and no file from an earlier case
    // remains.
    JobBench bench;
    bench.put("NEW.PAR", changed);
    bench.put("OTHER.PAR", otherVersion);
    // One byte past kLargestParameterFile makes BIG.PAR too large to be a parameter file.
    bench.put("BIG.PAR", std::string(kLargestParameterFile + 1, ' '));
    // A plain file named BACKUP stands where the backups would go, which makes the write case fail
    // with kBackupFailed.
    bench.put("BACKUP", "a file where the backups would go");
    const JobResult r = bench.run(c.line, c.kind, c.file, true);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
    EXPECT_FALSE(r.err.empty()) << c.what;
    // With the line "none" there may be no backend to ask, so the write count is checked only when
    // one exists.
    if (bench.f.d().link.uart && bench.f.d().link.uart->backend()) {
      EXPECT_EQ(bench.converter().commandCount(command::kWriteParameter), 0u) << c.what;
    }
    // A read that fails must not leave a partial X.PAR behind.
    EXPECT_FALSE(bench.f.machine().files.exists("X.PAR")) << c.what;
  }
}

TEST_F(ShellJobs, AConverterAsleepIsWokenFirst) {
  // silent-start gives a converter that first has to be woken; the read job does so and then saves
  // the file.
  const JobResult r = run("sim:silent-start", Kind::kReadParams, "X.PAR");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(file("X.PAR").empty());
}

TEST_F(ShellJobs, ReadConfigSavesTheProjectFiles) {
  const JobResult r = run("sim", Kind::kReadConfig);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("VCSW 3.17 K390"), std::string::npos) << r.out;
  for (const char* name : {"DEFAULT.CFV", "DEFAULT.CFP", "DEFAULT.CFF", "DEFAULT.ERR"})
    EXPECT_FALSE(file(name).empty()) << name;
  // DEFAULT.DAT holds just the version text, with no line end.
  EXPECT_EQ(file("DEFAULT.DAT"), "VCSW 3.17 K390");
}

}  // namespace
}  // namespace durnax

// The four jobs without a screen, run by the built program against the stand-alone simulator
// over TCP in real time, as the README's depot script runs them: each with its documented
// exit status and report.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/harness/child_process.h"
#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace {

using durnax::testing::Child;
using durnax::testing::ReadFile;
using durnax::testing::RunDurnax;
using durnax::testing::TempDir;
using durnax::testing::WriteFile;

// `text` with the line ending in `name` replaced; the test fails when there is none.
std::string WithLine(std::string text, const std::string& name, const std::string& line) {
  // The name is looked for with two spaces before it and CRLF after it, so only a line that ends
  // exactly in that name matches. A name that is only the tail of a longer word, or that is
  // followed by more text, does not match.
  const std::size_t end = text.find("  " + name + "\r\n");
  EXPECT_NE(end, std::string::npos) << name;
  if (end == std::string::npos) return text;
  // rfind searches back from the match for the CRLF that ends the previous line. Adding 2 steps
  // past it to the first character of the line being replaced.
  const std::size_t start = text.rfind("\r\n", end) + 2;
  // The length covers everything from the line's start through the two spaces and the name, so the
  // CRLF stays. For example, with start 10, end 20 and a 6-letter name, 20+2+6-10 = 18 characters
  // are replaced.
  text.replace(start, end + 2 + name.size() - start, line);
  return text;
}

class ShellJobsEndToEnd : public ::testing::Test {
 protected:
  // Returns the simulator's port as text, or an empty string when it did not start. The tests
  // assert it is not empty before running any job.
  std::string start(const std::vector<std::string>& options) {
    return durnax::testing::StartConvsim(dir.path(), 120, options, sim);
  }
  int job(const std::string& port, const std::string& arguments) {
    return RunDurnax(dir, "--link tcp:127.0.0.1:" + port + " " + arguments);
  }
  std::string out() { return ReadFile(dir / "out.txt"); }
  std::string err() { return ReadFile(dir / "err.txt"); }

  // Each test gets its own directory for the project files, the backup directory and the out.txt
  // and err.txt captures.
  TempDir dir{"e2e-jobs"};
  // Owns the simulator process. Resetting it ends the simulator, which leaves the port with no
  // listener.
  std::unique_ptr<Child> sim;
};

TEST_F(ShellJobsEndToEnd, TheFourJobsWithTheirExitStatuses) {
  // The simulator refuses writes to parameter 7, which the edits below set on the SPD_KP line.
  const std::string port = start({"--refuse-writes=7"});
  ASSERT_FALSE(port.empty());

  EXPECT_EQ(job(port, "--read-config TRUCK"), 0) << err();
  EXPECT_NE(out().find("Configuration VCSW 3.17 K390 saved as project TRUCK"), std::string::npos)
      << out();
  EXPECT_EQ(ReadFile(dir / "TRUCK.DAT"), "VCSW 3.17 K390");

  EXPECT_EQ(job(port, "--read-params TRUCK.PAR"), 0) << err();
  const std::string saved = ReadFile(dir / "TRUCK.PAR");
  // rfind at position 0 only tests the start: the saved parameter file must open with the version
  // line.
  ASSERT_EQ(saved.rfind("VCSW 3.17 K390\r\n", 0), 0u) << saved;

  EXPECT_EQ(job(port, "--compare TRUCK.PAR"), 0) << err();
  EXPECT_NE(out().find("No differences"), std::string::npos) << out();

  // Two values the converter takes, one it refuses.
  std::string edited = WithLine(saved, "SPD_LIMIT_SLOW", "  3      8.000  SPD_LIMIT_SLOW");
  edited = WithLine(edited, "SPD_HOLD_TIME", " 10      0.500  SPD_HOLD_TIME");
  edited = WithLine(edited, "SPD_KP", "  7      9.000  SPD_KP");
  WriteFile(dir / "TRUCK.PAR", edited);
  // Exit status 1 means the file and the converter differ; all three edited lines count.
  EXPECT_EQ(job(port, "--compare TRUCK.PAR"), 1) << err();
  EXPECT_NE(out().find("3 parameters differ"), std::string::npos) << out();

  // Without --yes nothing is sent and no backup directory is created.
  EXPECT_EQ(job(port, "--write-params TRUCK.PAR"), 1) << err();
  EXPECT_NE(out().find("Nothing written"), std::string::npos) << out();
  EXPECT_FALSE(std::filesystem::exists(dir / "BACKUP"));

  // With --yes TRUCK a backup is written under BACKUP first. The status stays 1 because one value
  // was refused.
  EXPECT_EQ(job(port, "--write-params TRUCK.PAR --yes TRUCK"), 1) << err();
  const std::string report = out();
  EXPECT_NE(report.find("Backup BACKUP/TRUCK-"), std::string::npos) << report;
  EXPECT_NE(report.find("  3  SPD_LIMIT_SLOW: written"), std::string::npos) << report;
  EXPECT_NE(report.find(" 10  SPD_HOLD_TIME: written"), std::string::npos) << report;
  EXPECT_NE(report.find("  7  SPD_KP: refused, the converter keeps"), std::string::npos) << report;
  EXPECT_NE(report.find("2 written, 1 not written"), std::string::npos) << report;

  // What remains is the refused value.
  EXPECT_EQ(job(port, "--compare TRUCK.PAR"), 1) << err();
  // The two accepted values now match the converter, so only the refused SPD_KP line still
  // differs.
  EXPECT_NE(out().find("1 parameter differs"), std::string::npos) << out();
}

TEST_F(ShellJobsEndToEnd, AConverterFallingSilentHalfWayAndOneThatIsNotThere) {
  // The simulator answers one write and then falls silent. Parameter 3 goes through, parameter 10
  // does not, and the job ends with status 4.
  const std::string port = start({"--silent-after-writes=1"});
  ASSERT_FALSE(port.empty());
  ASSERT_EQ(job(port, "--read-params A.PAR"), 0) << err();
  std::string edited =
      WithLine(ReadFile(dir / "A.PAR"), "SPD_LIMIT_SLOW", "  3      8.000  SPD_LIMIT_SLOW");
  edited = WithLine(edited, "SPD_HOLD_TIME", " 10      0.500  SPD_HOLD_TIME");
  WriteFile(dir / "A.PAR", edited);
  EXPECT_EQ(job(port, "--write-params A.PAR --yes"), 4) << out() << err();
  EXPECT_NE(out().find(" 10  SPD_HOLD_TIME: not written, the converter stopped answering"),
            std::string::npos)
      << out();
  EXPECT_NE(err().find("stopped answering"), std::string::npos) << err();

  sim.reset();  // nobody listens on the port any more
  // Connecting to a port with no listener also ends with status 4, and err.txt gets a message
  // prefixed "durnax: ".
  EXPECT_EQ(job(port, "--compare A.PAR"), 4) << out();
  EXPECT_NE(err().find("durnax: "), std::string::npos) << err();
  // --link sim uses the built-in simulator. A parameter file that does not exist gives status 6.
  EXPECT_EQ(RunDurnax(dir, "--link sim --compare MISSING.PAR"), 6);
  // --yes together with --compare is rejected with status 2, the same status as the argument
  // errors in the access-code test.
  EXPECT_EQ(RunDurnax(dir, "--link sim --yes --compare A.PAR"), 2);
}

}  // namespace

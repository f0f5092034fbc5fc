// Runs the built FIFO switch-off programs against a plain file standing in for the
// port-access device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

// The test process's environment, copied into each child with the device variable replaced.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using durnax::testing::ReadFile;

// The device file holds one byte for each port number, so a port's byte sits at the file offset
// equal to that number. Filling it with 0xFF makes any written zero stand out.
constexpr std::size_t kPortSpace = 0x400;
constexpr std::size_t kFifoControlPort = 0x3FA;

struct ToolRun {
  // Stays -1 when the tool could not be started or did not exit normally.
  int exitStatus = -1;
  std::string out;
  std::string err;
};

class FifoToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = dir_ / "port";
    // Each test starts from a device file with every byte at 0xFF.
    std::ofstream(device_, std::ios::binary) << std::string(kPortSpace, '\xFF');
  }

  static fs::path Program(const std::string& name) {
    // The tools are looked up in the directory of DURNAX_BINARY.
    return fs::path(DURNAX_BINARY).parent_path() / name;
  }

  // Runs a tool with the port device setting and the arguments given.
  ToolRun Start(const std::string& name, const fs::path& device,
                std::vector<std::string> args = {}) const {
    ToolRun run;
    const fs::path program = Program(name);
    // Without this check a missing build would show only as a spawn failure.
    if (!fs::exists(program)) {
      ADD_FAILURE() << program << " is not built";
      return run;
    }
    const fs::path outPath = dir_ / "stdout";
    const fs::path errPath = dir_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams are truncated on each run, so ReadFile sees only this run's output.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
      // Any inherited setting is dropped so the child sees exactly one DURNAX_PORT_DEVICE, the one
      // given.
      if (std::string_view(*e).rfind("DURNAX_PORT_DEVICE=", 0) != 0) envStrings.push_back(*e);
    }
    envStrings.push_back("DURNAX_PORT_DEVICE=" + device.string());
    std::vector<char*> env;
    // The pointers point into envStrings and args, which must outlive the posix_spawn call.
    for (std::string& s : envStrings) env.push_back(s.data());
    env.push_back(nullptr);

    // argv[0] is the program's path, as the tool sees it in its own name.
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number itself rather than setting errno, so rc is tested
    // directly.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << program;
      return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal is reported as -1, like a tool that never started.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
  }

  durnax::testing::TempDir dir_{"fifotools"};
  fs::path device_;
};

struct Tool {
  const char* name;
  const char* successOutput;
  const char* outputBeforeWrite;
};

// outputBeforeWrite is what a tool prints before it tries the write. It is all the standard output
// expected when the write fails.
const Tool kTools[] = {
    {"quelt1", "\n\nCOM1 FIFO has been disabled. \n Leaving..", ""},
    {"queltb", "", ""},
    {"queltstop", "Disabling port1 FIFOs\n", "Disabling port1 FIFOs\n"},
};

TEST_F(FifoToolsTest, EachToolWritesOneZeroByteToTheFifoControlPort) {
  std::string expected(kPortSpace, '\xFF');
  expected[kFifoControlPort] = '\0';
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    // The device is reset for each tool, so one tool's write cannot make the next tool pass.
    std::ofstream(device_, std::ios::binary) << std::string(kPortSpace, '\xFF');
    // The same zero byte is written again, so the file after the second run still equals
    // `expected`.
    for (int time = 0; time < 2; ++time) {  // a second run changes nothing
      ToolRun run = Start(tool.name, device_);
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_EQ(run.out, tool.successOutput);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(ReadFile(device_), expected);
    }
  }
}

TEST_F(FifoToolsTest, FailedWriteIsReportedNotAnnouncedAsDone) {
  const fs::path missing = dir_ / "no-such-port";
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    ToolRun run = Start(tool.name, missing);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, tool.outputBeforeWrite);
    EXPECT_NE(run.err.find(missing.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
    // The tool must report the missing device and not create it.
    EXPECT_FALSE(fs::exists(missing));
  }
}

// Help, version and every refused argument answer without the port write: the device
// file keeps all its bytes.
TEST_F(FifoToolsTest, ArgumentsAnswerWithoutTouchingThePort) {
  struct Case {
    std::vector<std::string> args;
    int exitStatus;
    const char* outPart;  // "%s" stands for the tool's name
    const char* errPart;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: %s [--help | --version]", ""},
      {{"-h"}, 0, "Usage: %s [--help | --version]", ""},
      {{"--version"}, 0, "%s 2.05\n", ""},
      {{"--bogus"}, 2, "", "%s: unknown option --bogus\nTry '%s --help'."},
      {{"COM2"}, 2, "", "%s: unexpected argument COM2\n"},
      {{"--help", "COM2"}, 2, "", "%s: too many arguments\n"},
      {{"--version="}, 2, "", "%s: unknown option --version=\n"},
  };
  const std::string untouched(kPortSpace, '\xFF');
  auto named = [](std::string text, const std::string& name) {
    // Replaces every "%s", since some messages name the tool twice.
    for (std::size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, name);
    return text;
  };
  for (const Tool& tool : kTools) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(tool.name) + " " + c.args.front());
      ToolRun run = Start(tool.name, device_, c.args);
      EXPECT_EQ(run.exitStatus, c.exitStatus);
      EXPECT_NE(run.out.find(named(c.outPart, tool.name)), std::string::npos) << run.out;
      EXPECT_NE(run.err.find(named(c.errPart, tool.name)), std::string::npos) << run.err;
      // Help and version on standard output alone, a refusal on standard error alone.
      EXPECT_EQ(c.exitStatus == 0 ? run.err : run.out, "");
      EXPECT_EQ(ReadFile(device_), untouched);
    }
  }
}

}  // namespace

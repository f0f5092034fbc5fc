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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using durnax::testing::ReadFile;

constexpr std::size_t kPortSpace = 0x400;
constexpr std::size_t kFifoControlPort = 0x3FA;

struct ToolRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

class FifoToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = dir_ / "port";
    std::ofstream(device_, std::ios::binary) << std::string(kPortSpace, '\xFF');
  }

  static fs::path Program(const std::string& name) {
    return fs::path(DURNAX_BINARY).parent_path() / name;
  }

  // Runs a tool with the port device setting and some arguments it must ignore.
  ToolRun Start(const std::string& name, const fs::path& device) const {
    ToolRun run;
    const fs::path program = Program(name);
    if (!fs::exists(program)) {
      ADD_FAILURE() << program << " is not built";
      return run;
    }
    const fs::path outPath = dir_ / "stdout";
    const fs::path errPath = dir_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
      if (std::string_view(*e).rfind("DURNAX_PORT_DEVICE=", 0) != 0) envStrings.push_back(*e);
    }
    envStrings.push_back("DURNAX_PORT_DEVICE=" + device.string());
    std::vector<char*> env;
    for (std::string& s : envStrings) env.push_back(s.data());
    env.push_back(nullptr);

    std::string arg0 = program.string(), arg1 = "COM2", arg2 = "--help";
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << program;
      return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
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
    std::ofstream(device_, std::ios::binary) << std::string(kPortSpace, '\xFF');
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
    EXPECT_FALSE(fs::exists(missing));
  }
}

}  // namespace

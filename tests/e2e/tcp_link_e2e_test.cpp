// The built program against the stand-alone simulator over TCP on loopback, in real time:
// the link comes up, the configuration is read and the status line says the link works.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/child_process.h"
#include "tests/harness/file_text.h"
#include "tests/harness/process_end.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using durnax::testing::ReadFile;

using durnax::testing::Child;

std::string SimulatorVersion() {
  std::ifstream in(fs::path(DURNAX_SOURCE_DIR) / "data/sim/converter.txt");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VERSION=", 0) == 0) return line.substr(8);
  return {};
}

class TcpLinkEndToEnd : public ::testing::Test {
 protected:
  void TearDown() override { sim_.reset(); }
  // Starts convsim on a free loopback port; the port, or empty when it did not start. The
  // simulator also ends by itself after `seconds`, should anything here fail to end it.
  std::string startSimulator(int seconds, const std::vector<std::string>& options = {}) {
    return durnax::testing::StartConvsim(dir_.path(), seconds, options, sim_);
  }
  // Runs the program headless on the simulator's port with the key script; its exit status
  // (-1 when it did not end within 75 s).
  int runTool(const std::string& port, const std::string& script) {
    std::ofstream(dir_ / "s.txt") << script;
    Child tool({DURNAX_BINARY, "--headless", "--link", "tcp:127.0.0.1:" + port, "--script", "s.txt",
                "DEFAULT"},
               dir_.path(), dir_ / "out.txt", dir_ / "err.txt", false);
    return tool.started() ? tool.wait(std::chrono::seconds(75)) : -1;
  }
  durnax::testing::TempDir dir_{"tcp"};
  std::unique_ptr<Child> sim_;

  // The tool against convsim started with `options`: the link comes up, the
  // configuration is read completely and the status line says the link works.
  void ReadsTheConfiguration(const std::vector<std::string>& options);
};

void TcpLinkEndToEnd::ReadsTheConfiguration(const std::vector<std::string>& options) {
  const std::string version = SimulatorVersion();
  ASSERT_FALSE(version.empty());
  const std::string port = startSimulator(120, options);
  ASSERT_FALSE(port.empty());

  const int status = runTool(port,
                             "wait-text \"Main Menu\" 10s\n"
                             "wait-text \"SW: <" +
                                 version +
                                 ">\" 40s\n"
                                 "wait-text \"< Communication OK >\" 5s\n"
                                 "dump screen.txt\n"
                                 "key Esc\n"
                                 "wait-text \"Quit DURNAX?  <Y> <N>\"\n"
                                 "key y\n"
                                 // The configuration read is not saved: the program asks.
                                 "wait-text \"Save configuration?\"\n"
                                 "key n\n"
                                 "wait 2s\n"
                                 "expect-text \"never reached\"\n");
  EXPECT_EQ(status, 0) << ReadFile(dir_ / "err.txt");
  const std::string screen = ReadFile(dir_ / "screen.txt");
  EXPECT_NE(screen.find("SW: <" + version + ">"), std::string::npos) << screen;
  EXPECT_NE(screen.find("< Communication OK >"), std::string::npos) << screen;
}

TEST_F(TcpLinkEndToEnd, ConfigurationReadAndLinkOkInRealTime) {
  ReadsTheConfiguration({});
}

// A peer that writes each frame at once, long replies included: the characters still count
// at the line's rate, so the watchdog sees no silence and no step is skipped.
TEST_F(TcpLinkEndToEnd, APeerWritingWholeFramesGivesTheWholeConfiguration) {
  ReadsTheConfiguration({"--whole-frames"});
}

// The simulator ends while the program runs: the loss is told once, in a box that waits for
// a key, and the status line below it says at once that no data comes.
TEST_F(TcpLinkEndToEnd, ALostConnectionIsToldOnceAndTheStatusLineFollows) {
  const std::string port = startSimulator(8);
  ASSERT_FALSE(port.empty());

  const int status = runTool(port,
                             "wait-text \"< Communication OK >\" 20s\n"
                             "wait-text \"Connection to 127.0.0.1:" +
                                 port +
                                 " lost\" 30s\n"
                                 "wait 500ms\n"
                                 "dump lost.txt\n"
                                 "key Enter\n"
                                 "wait 4s\n"
                                 "dump after.txt\n");
  EXPECT_EQ(status, 0) << ReadFile(dir_ / "err.txt");
  const std::string lost = ReadFile(dir_ / "lost.txt");
  EXPECT_NE(lost.find("press any key"), std::string::npos) << lost;
  EXPECT_NE(lost.find("< No Data Received >"), std::string::npos) << lost;
  const std::string after = ReadFile(dir_ / "after.txt");
  EXPECT_NE(after.find("Main Menu"), std::string::npos) << after;
  EXPECT_EQ(after.find("Warning"), std::string::npos) << after;
  EXPECT_NE(after.find("< No Data Received >"), std::string::npos) << after;
}

}  // namespace

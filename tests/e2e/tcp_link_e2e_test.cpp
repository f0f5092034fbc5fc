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

#include "tests/harness/file_text.h"
#include "tests/harness/process_end.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using durnax::testing::ReadFile;

// A child process that is always ended and reaped, whatever the test does.
class Child {
 public:
  // Runs `argv` in `dir` with standard output to `outFile`; standard error goes to a pipe
  // when `pipeErr`, to `errFile` otherwise.
  Child(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& outFile,
        const fs::path& errFile, bool pipeErr) {
    int fds[2] = {-1, -1};
    if (pipeErr && ::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = pipeErr ? fds[1] : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      int devNull = ::open("/dev/null", O_RDONLY);
      ::dup2(devNull, 0);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    if (pipeErr) {
      ::close(fds[1]);
      errPipe_ = fds[0];
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    stop();
    if (errPipe_ >= 0) ::close(errPipe_);
  }

  bool started() const { return pid_ > 0; }

  // Reads standard error until a line starting with `prefix` arrives; its rest.
  std::optional<std::string> awaitLine(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      std::size_t nl;
      while ((nl = errText_.find('\n')) != std::string::npos) {
        std::string line = errText_.substr(0, nl);
        errText_.erase(0, nl + 1);
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
      }
      pollfd p{errPipe_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(errPipe_, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      errText_.append(buf, static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }

  // Waits for the exit status; ends the process and gives -1 when it takes longer.
  int wait(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (pid_ > 0) {
      int st = 0;
      const pid_t r = ::waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      }
      if (r < 0 || Clock::now() >= until) break;
      ::usleep(20000);
    }
    stop();
    return -1;
  }

 private:
  void stop() {
    durnax::testing::EndChildProcess(pid_, 1000);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int errPipe_ = -1;
  std::string errText_;
};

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
    const fs::path convsim = fs::path(DURNAX_BINARY).parent_path() / "convsim";
    std::vector<std::string> args = {convsim.string(), "--listen", "127.0.0.1:0",
                                     "--duration=" + std::to_string(seconds)};
    args.insert(args.end(), options.begin(), options.end());
    sim_ = std::make_unique<Child>(args, dir_.path(), dir_ / "sim.out", fs::path{}, true);
    if (!sim_->started()) return {};
    const auto where = sim_->awaitLine("convsim: listening on ", std::chrono::seconds(10));
    return where ? where->substr(where->rfind(':') + 1) : std::string{};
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

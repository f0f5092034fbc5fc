// The terminal and a serial line are put back however the program dies.
#include "platform/frontend/restore_actions.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/frontend/terminal/terminal_guard.h"
#include "platform/frontend/termination_signals.h"
#include "platform/serial/host_serial_termios.h"
#include "tests/harness/pseudo_terminal.h"

namespace durnax {
namespace {

using testing::PseudoTerminal;
using testing::TerminalMode;

constexpr char kLeave[] = "\x1b[?1049l";

// What the terminal's side received, as far as it is there now.
std::string Received(int master) {
  std::string text;
  char buffer[256];
  pollfd p{master, POLLIN, 0};
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// In a child: takes the terminal as the terminal frontend does and opens the serial line as
// the link does, changes both, and is hit by `times` signals `sig`. Never returns.
[[noreturn]] void DieWithBothTaken(const std::string& terminal, const std::string& line, int sig,
                                   int times) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const int fd = open(terminal.c_str(), O_RDWR | O_NOCTTY);
  termios saved{};
  if (fd < 0 || tcgetattr(fd, &saved) != 0) _exit(2);
  InstallTerminationSignals();
  ArmTerminalGuard(fd, &saved, fd, kLeave);
  termios raw = saved;
  cfmakeraw(&raw);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) _exit(2);
  std::string error;
  auto backend = TermiosSerialBackend::open(line, error);
  if (!backend || !backend->configure({115200, 8, 1, Parity::None})) _exit(2);
  for (int i = 0; i < times; ++i) raise(sig);
  _exit(3);
}

TEST(RestoreActions, EveryFatalSignalPutsBackTheTerminalAndTheSerialLine) {
  struct Case {
    int sig;
    int times;  // a termination signal only halts the program; the second one ends it
  };
  const Case cases[] = {
      {SIGSEGV, 1}, {SIGBUS, 1},  {SIGFPE, 1}, {SIGILL, 1}, {SIGABRT, 1},
      {SIGQUIT, 1}, {SIGTERM, 2}, {SIGINT, 2}, {SIGHUP, 2},
  };
  for (const Case& c : cases) {
    const PseudoTerminal terminal, line;
    ASSERT_GE(terminal.master, 0);
    ASSERT_GE(line.master, 0);
    const auto terminalBefore = TerminalMode(terminal.slave);
    const auto lineBefore = TerminalMode(line.slave);

    const pid_t child = fork();
    if (child == 0) DieWithBothTaken(terminal.slave, line.slave, c.sig, c.times);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string what = strsignal(c.sig);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << what << ": set-up failed";
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << what << ": the signal returned";
#if !defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer a crash signal goes on to the sanitizer's handler, which
    // ends the process its own way.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << what << " " << status;
#endif
    EXPECT_EQ(TerminalMode(terminal.slave), terminalBefore) << what;
    EXPECT_EQ(TerminalMode(line.slave), lineBefore) << what;
    EXPECT_NE(Received(terminal.master).find(kLeave), std::string::npos) << what;
  }
}

// An action runs with its context until it is removed.
TEST(RestoreActions, RunWithTheirContextUntilRemoved) {
  int runs[2] = {0, 0};
  const RestoreAction count = [](void* context) { ++*static_cast<int*>(context); };
  const int first = AddRestoreAction(count, &runs[0]);
  const int second = AddRestoreAction(count, &runs[1]);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  RunRestoreActions();
  RemoveRestoreAction(first);
  RunRestoreActions();
  RemoveRestoreAction(second);
  RunRestoreActions();
  EXPECT_EQ(runs[0], 1);
  EXPECT_EQ(runs[1], 2);
}

}  // namespace
}  // namespace durnax

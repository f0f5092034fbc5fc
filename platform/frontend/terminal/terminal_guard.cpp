#include "platform/frontend/terminal/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/frontend/termination_signals.h"

namespace durnax {
namespace {

// SIGINT, SIGTERM and SIGHUP halt the program (termination_signals.h); these end it at once.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// Signal handlers can only reach static storage, so the one terminal of the process keeps
// its restore state here; only the frontend that owns the terminal arms it.
struct Guard {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t resized = 0;
  int termiosFd = -1;
  int outputFd = -1;
  termios saved{};
  char leave[128] = {};
  std::size_t leaveLength = 0;
  bool handlersInstalled = false;
  bool atExitRegistered = false;
  struct sigaction previous[NSIG] = {};
};

Guard& TheGuard() {
  static Guard guard;
  return guard;
}

// Async-signal-safe.
void RestoreNow() {
  Guard& g = TheGuard();
  if (!g.armed) return;
  g.armed = 0;
  std::size_t done = 0;
  while (done < g.leaveLength) {
    ssize_t n = write(g.outputFd, g.leave + done, g.leaveLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (g.termiosFd >= 0) tcsetattr(g.termiosFd, TCSANOW, &g.saved);
}

void Reraise(int sig) {
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnCrash(int sig) {
  RestoreNow();
  Reraise(sig);
}

void OnResize(int) {
  TheGuard().resized = 1;
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, &TheGuard().previous[sig]);
}

void RestoreAtExit() {
  RestoreNow();
}

}  // namespace

void ArmTerminalGuard(int termiosFd, const termios* saved, int outputFd, std::string_view leave) {
  Guard& g = TheGuard();
  g.termiosFd = saved ? termiosFd : -1;
  if (saved) g.saved = *saved;
  g.outputFd = outputFd;
  g.leaveLength = std::min(leave.size(), sizeof g.leave);
  std::copy_n(leave.data(), g.leaveLength, g.leave);
  g.resized = 0;
  g.armed = 1;
  SetTerminationEmergencyAction(RestoreNow);
  if (!g.atExitRegistered) {
    std::atexit(RestoreAtExit);
    g.atExitRegistered = true;
  }
  if (!g.handlersInstalled) {
    for (int sig : kCrashSignals) Install(sig, OnCrash);
    Install(SIGWINCH, OnResize);
    g.handlersInstalled = true;
  }
}

void ReleaseTerminalGuard() {
  Guard& g = TheGuard();
  SetTerminationEmergencyAction(nullptr);
  RestoreNow();
  if (!g.handlersInstalled) return;
  for (int sig : kCrashSignals) sigaction(sig, &g.previous[sig], nullptr);
  sigaction(SIGWINCH, &g.previous[SIGWINCH], nullptr);
  g.handlersInstalled = false;
}

bool TakeTerminalResize() {
  Guard& g = TheGuard();
  if (!g.resized) return false;
  g.resized = 0;
  return true;
}

}  // namespace durnax

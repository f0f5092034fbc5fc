/*
 * Keeps what puts the process's terminal back (a prepared leave sequence and the saved termios
 * modes) in one static record and restores it at most once per arming, whichever of release, the
 * exit handler or the restore registry gets there first. ArmTerminalGuard fills the record,
 * registers the restore action and the exit handler, and installs the SIGWINCH handler.
 * ReleaseTerminalGuard restores, then removes the restore action and the resize handler. The
 * resize handler only sets a flag, which TakeTerminalResize reads and clears outside the signal.
 */
#include "platform/frontend/terminal/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/frontend/restore_actions.h"

namespace durnax {
namespace {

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
  int restoreHandle = -1;
  bool resizeHandlerInstalled = false;
  bool atExitRegistered = false;
  struct sigaction previousResize = {};
};

Guard& TheGuard() {
  static Guard guard;
  return guard;
}

// Async-signal-safe.
void RestoreNow() {
  Guard& g = TheGuard();
  if (!g.armed) return;
  // Cleared before writing, so a signal arriving during this restore, or a later exit handler,
  // finds the guard disarmed and does nothing twice.
  g.armed = 0;
  std::size_t done = 0;
  while (done < g.leaveLength) {
    ssize_t n = write(g.outputFd, g.leave + done, g.leaveLength - done);
    // A failed or empty write gives up instead of looping inside a signal handler.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (g.termiosFd >= 0) tcsetattr(g.termiosFd, TCSANOW, &g.saved);
}

void RestoreFromSignal(void*) {
  RestoreNow();
}

void OnResize(int) {
  TheGuard().resized = 1;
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
  // A leave sequence longer than the 128-byte buffer is cut short.
  g.leaveLength = std::min(leave.size(), sizeof g.leave);
  std::copy_n(leave.data(), g.leaveLength, g.leave);
  g.resized = 0;
  g.armed = 1;
  if (g.restoreHandle < 0) g.restoreHandle = AddRestoreAction(RestoreFromSignal, nullptr);
  if (!g.atExitRegistered) {
    std::atexit(RestoreAtExit);
    g.atExitRegistered = true;
  }
  if (!g.resizeHandlerInstalled) {
    struct sigaction action {};
    action.sa_handler = OnResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &g.previousResize);
    g.resizeHandlerInstalled = true;
  }
}

void ReleaseTerminalGuard() {
  Guard& g = TheGuard();
  RestoreNow();
  RemoveRestoreAction(g.restoreHandle);
  g.restoreHandle = -1;
  if (!g.resizeHandlerInstalled) return;
  sigaction(SIGWINCH, &g.previousResize, nullptr);
  g.resizeHandlerInstalled = false;
}

bool TakeTerminalResize() {
  Guard& g = TheGuard();
  if (!g.resized) return false;
  g.resized = 0;
  return true;
}

}  // namespace durnax

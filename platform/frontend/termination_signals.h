#pragma once
#include <memory>

#include "platform/pc/frontend.h"

namespace durnax {

// SIGINT, SIGTERM and SIGHUP end the program through its exit handler, with the exit status
// a shell expects of a process ended by that signal (128 + its number), so that scripts and
// service managers can tell a kill from a quit. The handler only notes the signal; the
// program halts at its next yield point. A second signal while the first has not got
// through yet runs the restore actions (restore_actions.h: the terminal and the serial line
// put back) and ends the process at once.
void InstallTerminationSignals();
// The signal noted and not yet taken (0: none).
int PendingTerminationSignal();

// The exit status of a process ended by signal `sig`.
constexpr int ExitStatusForSignal(int sig) {
  return 128 + sig;
}

// Wraps a frontend so that a noted termination signal halts the machine at the next yield
// point, whatever the frontend.
std::unique_ptr<Frontend> HaltOnTerminationSignals(std::unique_ptr<Frontend> inner);

}  // namespace durnax

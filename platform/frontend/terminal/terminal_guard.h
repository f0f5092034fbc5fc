#pragma once
#include <termios.h>

#include <string_view>

namespace durnax {

// Puts the terminal back however the process ends: from stop(), from an atexit handler, and
// from the handlers of the restore registry (restore_actions.h). Termination signals (SIGINT,
// SIGTERM, SIGHUP) halt the program, so its exit handler runs and stop() puts the terminal
// back; a second one, or a crash signal or SIGQUIT, restores the terminal right in the
// handler (write() of a prepared sequence and tcsetattr(), both safe there) and ends the
// process with the signal.
//
// Arm: `termiosFd` < 0 means no terminal modes to put back.
void ArmTerminalGuard(int termiosFd, const termios* saved, int outputFd, std::string_view leave);
// Restores now (once) and removes the handlers.
void ReleaseTerminalGuard();

// Set by the SIGWINCH handler; taken once.
bool TakeTerminalResize();

}  // namespace durnax

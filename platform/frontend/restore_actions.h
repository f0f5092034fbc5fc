#pragma once

namespace durnax {

// What the program changed on the host and must put back however the process ends (the
// terminal's modes, a serial device's settings) is registered here, and one set of handlers
// runs it: on a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or SIGQUIT, and on a
// second termination signal (termination_signals.h), before the process ends with the signal.
//
// A signal handler reaches only static storage, so the registry is a fixed set of slots.
// An action must be async-signal-safe and is called with the context it was registered with;
// it may run more than once (from a handler and later from its owner), so it keeps its own
// flag where running twice would harm.
using RestoreAction = void (*)(void* context);

// Registers an action; the first installs the handlers. Returns the handle that removes it,
// or -1 when every slot is taken.
int AddRestoreAction(RestoreAction action, void* context);
// Removes an action without running it; with the last one gone the handlers that were
// there before come back.
void RemoveRestoreAction(int handle);
// Runs every registered action. Async-signal-safe.
void RunRestoreActions();

}  // namespace durnax

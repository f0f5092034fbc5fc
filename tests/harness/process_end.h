#pragma once
#include <sys/types.h>

namespace durnax::testing {

// Ends a child process the test or benchmark started: SIGTERM, which lets the program run its
// exit handler, then SIGKILL when it has not ended after `graceMs`; the child is reaped
// either way.
void EndChildProcess(pid_t pid, int graceMs);

}  // namespace durnax::testing

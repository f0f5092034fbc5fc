/*
 * Ends a child with SIGTERM, polls every 10 ms for up to graceMs, then sends SIGKILL and waits
 * without a limit.
 */
#include "tests/harness/process_end.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace durnax::testing {

void EndChildProcess(pid_t pid, int graceMs) {
  // Non-positive pids are skipped, since kill would then signal a process group.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int waited = 0; waited < graceMs; waited += 10) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace durnax::testing

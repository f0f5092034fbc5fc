/*
 * Runs a shell command through popen and gathers everything it writes on standard output. It then
 * turns the pclose status into an exit code.
 */
#include "tests/harness/command_output.h"

#include <sys/wait.h>

#include <cstdio>

namespace durnax::testing {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace durnax::testing

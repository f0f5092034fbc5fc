/*
 * Starts the built program with std::system in a shell that first changes into the test directory.
 * Also supplies the key-script lines that quit from the main menu.
 */
#include "tests/harness/durnax_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace durnax::testing {

int RunDurnax(const TempDir& dir, const std::string& arguments) {
  // The paths are single-quoted so spaces in them survive. The arguments are left unquoted, so the
  // shell splits them.
  const std::string cmd = "cd '" + dir.path().string() + "' && '" + DURNAX_BINARY + "' " +
                          arguments + " </dev/null >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string QuitFromMainMenuLines() {
  return "key Esc\n"
         "wait-text \"Quit DURNAX?\"\n"
         "key y\n";
}

}  // namespace durnax::testing

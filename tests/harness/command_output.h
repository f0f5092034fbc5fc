#pragma once
#include <string>

namespace durnax::testing {

// What a shell command wrote on standard output and the status it exited with (-1 when it
// could not be started or did not exit normally).
struct CommandOutput {
  int status = -1;
  std::string output;
};
CommandOutput RunCommand(const std::string& command);

}  // namespace durnax::testing

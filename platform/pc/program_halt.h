#pragma once
#include <string>

namespace durnax {

// The program ends here with an exit code (the DOS "halt"). Thrown from the point where the
// program decides to end and caught at the program entry, which then runs the exit handler.
struct ProgramHalt {
  int code = 0;
  // The user closed the window: the program may still ask whether to save, and go on.
  bool closeRequested = false;
};

// A run-time error of the program (an unchecked file error, for example). It ends the
// program like a halt, with the run-time error's message.
struct RunTimeError {
  int code = 0;
  std::string message;
};

}  // namespace durnax

#pragma once
#include <string>

#include "tests/harness/temp_dir.h"

namespace durnax::testing {

// Runs the built program in `dir` with these arguments, no standard input, its output in
// out.txt and err.txt there; its exit status, or -1 when it did not exit normally.
int RunDurnax(const TempDir& dir, const std::string& arguments);

// Key script lines that leave the program from its main menu: Esc, the question, yes.
std::string QuitFromMainMenuLines();

}  // namespace durnax::testing

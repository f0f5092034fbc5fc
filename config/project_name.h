#pragma once
#include <string>
#include <string_view>

namespace durnax {

// The project name is the base name of the project's files, so the command line and
// "Change Project Name" hold it to one rule: 1 to 8 letters, digits or "$-_~" (letters of
// either case, none beyond ASCII), so no directory, drive, point, blank or wildcard. Such a
// name is the same in code page 437 on the screen and in UTF-8 in the file system.
// Empty when `name` follows the rule; otherwise the rule, for a message.
std::string ProjectNameProblem(std::string_view name);

}  // namespace durnax

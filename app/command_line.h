#pragma once
#include <string>

namespace durnax {

struct Durnax;

// The project name the first argument gives: "debug" means the default project, and a
// longer name keeps its first 8 characters.
std::string ProjectNameArgument(const std::string& first);
// Takes the project name and the word "debug" from the program's arguments.
void ParseCommandLine(Durnax& d);
// The documentation file name derived from the configuration name: "Para" and the version
// digits around its first dot ("V12.34" gives "Para2_34.DOC"), or "PARA.DOC"; always a name
// the file chooser accepts.
std::string DocuFileNameFor(const std::string& configName);

}  // namespace durnax

#pragma once
#include <string>

namespace durnax {

struct Durnax;

// Takes the project name and the word "debug" from the program's arguments.
void ParseCommandLine(Durnax& d);
// The documentation file name derived from the configuration name: "Para" and the version
// digits around its first dot ("V12.34" gives "Para2_34.DOC"), or "PARA.DOC".
std::string DocuFileNameFor(const std::string& configName);

}  // namespace durnax

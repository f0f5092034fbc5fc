#pragma once
#include <string>

namespace durnax {

// Writes a build tool's generated source: to a temporary name first, renamed when complete,
// so that an interrupted build never leaves half a file that looks current. False with a
// reason on failure.
bool WriteGeneratedSource(const std::string& path, const std::string& text, std::string* error);

}  // namespace durnax

#pragma once
#include <filesystem>
#include <string>

namespace durnax::testing {

// A file's bytes as they are on disk; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Puts exactly these bytes into a file, making its directory first.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace durnax::testing

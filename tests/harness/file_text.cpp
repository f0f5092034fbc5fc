/*
 * Reads and writes whole files in binary mode, so no newline translation alters the bytes.
 */
#include "tests/harness/file_text.h"

#include <fstream>
#include <iterator>

namespace durnax::testing {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open yields no characters, which gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // A bare file name has no parent path, so no directories are made for it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace durnax::testing

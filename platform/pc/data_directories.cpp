/*
 * Builds the ordered list of shipped-data directories from an environment variable and the running
 * program's location, and picks the one holding a given file.
 */
#include "platform/pc/data_directories.h"

#include <cstdlib>
#include <system_error>

namespace durnax {

namespace fs = std::filesystem;

namespace {

fs::path ProgramDirectory() {
  std::error_code ec;
  // On failure this returns an empty path, which drops both program-relative entries from the
  // list.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

std::vector<fs::path> ShippedDataDirectories() {
  std::vector<fs::path> dirs;
  if (const char* env = std::getenv("DURNAX_DATA_DIR"); env && *env) dirs.emplace_back(env);
  if (const fs::path bin = ProgramDirectory(); !bin.empty()) {
    dirs.push_back(bin.parent_path() / "share" / "durnax");
    dirs.push_back(bin / "share" / "durnax");
  }
  return dirs;
}

fs::path FindShippedData(const fs::path& relative) {
  const std::vector<fs::path> dirs = ShippedDataDirectories();
  for (const fs::path& dir : dirs) {
    std::error_code ec;
    if (fs::exists(dir / relative, ec)) return dir;
  }
  // With no candidate directories at all, this returns an empty path.
  return dirs.empty() ? fs::path() : dirs.front();
}

}  // namespace durnax

#include "tests/harness/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace durnax::testing {

TempDir::TempDir(const std::string& purpose) {
  std::string pattern = (std::filesystem::temp_directory_path() /
                         ("durnax-" + purpose + "-" + std::to_string(::getpid()) + "-XXXXXX"))
                            .string();
  // mkdtemp picks a name no other test, process or earlier run holds.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a directory like " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // A test may have taken away the owner's rights to see a refused write; give them back so
  // that everything inside can be removed.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace durnax::testing

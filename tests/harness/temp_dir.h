#pragma once
#include <filesystem>
#include <string>

namespace durnax::testing {

// A directory of its own for one test, made empty and removed with everything in it when
// the test is done. The name tells which process and purpose left it behind after a crash.
class TempDir {
 public:
  explicit TempDir(const std::string& purpose = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace durnax::testing

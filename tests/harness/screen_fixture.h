#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/machine.h"
#include "tests/harness/temp_dir.h"

namespace durnax::testing {

// A virtual-time machine in a directory of its own, for calling screens directly. Keys given
// to feed() are typed one at a time whenever the screen waits; when they run out the screen
// is stopped (ProgramHalt with kOutOfKeys), so a test never hangs. What runs on the machine
// (one floor's context or the whole program) is the derived fixture's.
class ScreenFixture : public InputScript {
 public:
  static constexpr int kOutOfKeys = 99;

  explicit ScreenFixture(std::uint32_t xmsKb);
  ~ScreenFixture() override;

  Machine& machine() { return *machine_; }
  const std::filesystem::path& directory() const { return dir_.path(); }

  // Key names as in key scripts; "wait:N" lets N milliseconds pass before the next key.
  void feed(const std::vector<std::string>& keyNames);
  void onInputWait(Machine& machine) override;
  // Watches the screen at every yield point for `text`, so that a box that stands only
  // while the program pauses is seen too; saw() tells whether it appeared since.
  void watchFor(const std::string& text);
  bool saw(const std::string& text) const;
  void onYield(Machine& machine) override;

  std::string row(int r) const;
  bool screenHas(const std::string& text) const;

 private:
  TempDir dir_{"ui"};
  std::unique_ptr<Machine> machine_;
  struct Step {
    KeyPair key;
    Micros waitMs = -1;
  };
  std::deque<Step> steps_;
  std::vector<std::pair<std::string, bool>> watched_;
  Micros waitUntil_ = -1;
  Micros idleSince_ = -1;
};

// The keys that type `name` into a field and end it with Enter.
std::vector<std::string> TypedName(const std::string& name);

}  // namespace durnax::testing

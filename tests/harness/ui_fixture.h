#pragma once
#include <memory>

#include "app/durnax.h"
#include "tests/harness/program_harness.h"
#include "tests/harness/screen_fixture.h"

namespace durnax::testing {

// A started-up program without its main loop, for calling screens that need the whole
// program: the duties it installs for the floors below (the idle poll, the line opener, ...)
// included. A floor's own screens are tested on FloorFixture instead.
class UiFixture : public ScreenFixture {
 public:
  explicit UiFixture(std::uint32_t xmsKb = 16384);
  ~UiFixture() override;

  Durnax& d() { return *program_; }

 private:
  std::unique_ptr<Durnax> program_;
};

}  // namespace durnax::testing

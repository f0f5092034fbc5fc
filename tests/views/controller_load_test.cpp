#include "views/controller_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen_image.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;

void RunLoad(LinkFixture& f, const std::vector<std::string>& keys) {
  f.ui.feed(keys);
  try {
    ControllerLoad(f.d());
  } catch (const ProgramHalt& h) {
    ASSERT_EQ(h.code, testing::UiFixture::kOutOfKeys);
  }
}

TEST(ControllerLoadTest, Explore) {
  LinkFixture f;
  f.run(Millis(200));
  RunLoad(f, {"wait:5000"});
  WritePng("/tmp/load.png", RenderScreen(f.machine().video, f.machine().vga), nullptr);
}

}  // namespace
}  // namespace durnax

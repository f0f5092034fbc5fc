#include "views/display_instruments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/config_upload.h"
#include "platform/screen_image.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;

class DisplayInstrumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.run(Millis(200));
    ReadConfiguration(d);
  }
  void flag(int v, bool a, bool dd, bool b) {
    VariableDef& def = d.config.variableDefs[v];
    def.instrA = a;
    def.instrD = dd;
    def.instrB = b;
  }
  // Runs the screen with these keys; it is stopped two seconds after the last.
  void run(const std::vector<std::string>& keys) {
    f.ui.feed(keys);
    try {
      DisplayInstruments(d);
    } catch (const ProgramHalt& h) {
      ASSERT_EQ(h.code, testing::UiFixture::kOutOfKeys);
      return;
    }
  }
  std::uint8_t px(int x, int y) { return f.machine().vga.pixel(x, y); }
  void png(const std::string& name) {
    WritePng("/tmp/" + name + ".png", RenderScreen(f.machine().video, f.machine().vga), nullptr);
  }

  LinkFixture f;
  Durnax& d = f.d();
};

TEST_F(DisplayInstrumentsTest, Explore) {
  for (int v : {1, 2, 4, 7, 8, 12, 14, 19}) flag(v, true, false, false);
  for (int v : {1, 2, 3, 8, 11, 12, 13, 14, 15, 16, 17, 19, 20, 25, 34, 49})
    flag(v, false, true, false);
  flag(22, false, false, true);
  flag(18, false, true, true);
  run({"wait:3000"});
  png("display");
}

}  // namespace
}  // namespace durnax

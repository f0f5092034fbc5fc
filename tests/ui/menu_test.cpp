#include "ui/menu.h"

#include <gtest/gtest.h>

#include "tests/harness/floor_fixture.h"
#include "ui/screen.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;

// Runs a menu with the keys given; returns the selection, or -1 when it did not end and
// was still waiting when the keys ran out. Any other halt fails the test.
int RunTestMenu(UiFloorFixture& f, const std::string& items, std::uint8_t start,
                const std::vector<std::string>& keys) {
  f.feed(keys);
  std::uint8_t selection = start;
  try {
    RunMenu(f.d(), 22, 6, "Test", items, selection);
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, UiFloorFixture::kOutOfKeys);
    return -1;
  }
  return selection;
}

// Notes the attributes of a menu's first two item rows whenever they change while the menu
// waits for a key.
class RowWatch : public UiFloorFixture {
 public:
  void onInputWait(Machine& machine) override {
    const std::pair<int, int> rows{machine.video.attribute(24, 8), machine.video.attribute(24, 9)};
    if (seen.empty() || seen.back() != rows) seen.push_back(rows);
    UiFloorFixture::onInputWait(machine);
  }
  std::vector<std::pair<int, int>> seen;
};

TEST(Menu, KeysChooseAndMove) {
  const std::string four = "Zero,One,Two,Three";
  struct Case {
    std::uint8_t start;
    std::vector<std::string> keys;
    int chosen;
  };
  const Case cases[] = {
      {0, {"Enter"}, 0},
      {0, {"Down", "Down", "Enter"}, 2},
      {0, {"Up", "Enter"}, 3},      // Up on item 0 wraps to the last
      {3, {"Down", "Enter"}, 0},    // Down on the last wraps to 0
      {0, {"2"}, 2},                // hot key chooses at once
      {0, {"9", "D", "Enter"}, 0},  // hot keys beyond the last item are ignored
      {9, {"Enter"}, 0},            // an unlisted remembered selection reopens on 0
      {2, {"wait:300", "Esc"}, 0},  // Esc after the delay leaves with item 0
      {2, {"wait:300", "C-c"}, 0},
      {2, {"Esc"}, -1},  // Esc at once only moves to item 0
      {2, {"Esc", "Enter"}, 0},
  };
  for (const auto& c : cases) {
    UiFloorFixture f;
    EXPECT_EQ(RunTestMenu(f, four, c.start, c.keys), c.chosen) << ::testing::PrintToString(c.keys);
  }
}

TEST(Menu, ThirteenItemsAtMostWithLowerCaseHotKeys) {
  std::string items = "0,1,2,3,4,5,6,7,8,9,Ten,Eleven,Twelve,Thirteen";
  UiFloorFixture f;
  EXPECT_EQ(RunTestMenu(f, items, 0, {"c"}), 12);
  EXPECT_TRUE(f.screenHas("C  Twelve"));
  EXPECT_FALSE(f.screenHas("Thirteen"));
  UiFloorFixture g;
  EXPECT_EQ(RunTestMenu(g, items, 0, {"b"}), 11);
}

TEST(Menu, HighlightFollowsTheSelection) {
  RowWatch f;
  f.feed({"Down", "Enter"});
  std::uint8_t sel = 0;
  // The keys end the menu: a menu that is still waiting when they run out fails here.
  RunMenu(f.d(), 22, 6, "Test", "A,B,C", sel);
  EXPECT_EQ(sel, 1);
  // Item 0 highlighted (item 1 as the window drew it), then item 1 alone; Enter leaves both
  // rows plain.
  const std::vector<std::pair<int, int>> want{{0x0F, 0x3F}, {0x30, 0x0F}};
  EXPECT_EQ(f.seen, want);
  const auto& v = f.machine().video;
  EXPECT_EQ(v.attribute(24, 8), 0x30);
  EXPECT_EQ(v.attribute(24, 9), 0x30);
}

TEST(Menu, F10ShowsTheHelpPageNamedLikeTheTitle) {
  UiFloorFixture f;
  // Lines of the "Main Menu" topic of DURNAX.HLP, which no other topic has.
  f.watchFor(" Infobox ");
  f.watchFor("chooses entry 0. F10 shows this help.");
  f.watchFor("1  EDIT Display");
  f.feed({"F10", "Esc", "Down", "Enter"});
  std::uint8_t sel = 0;
  // Esc closes the help and the menu goes on: a menu still waiting when the keys run out
  // fails here.
  RunMenu(f.d(), 22, 6, "Main Menu", "A,B", sel);
  EXPECT_EQ(sel, 1);
  EXPECT_TRUE(f.saw(" Infobox "));
  EXPECT_TRUE(f.saw("chooses entry 0. F10 shows this help."));
  EXPECT_TRUE(f.saw("1  EDIT Display"));
  EXPECT_FALSE(f.screenHas(" Infobox "));
}

}  // namespace
}  // namespace durnax

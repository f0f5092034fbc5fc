#include "lists/variable_chooser.h"

#include <gtest/gtest.h>

#include "config/variable_choices.h"
#include "graphics/graphics_screen.h"
#include "tests/harness/floor_fixture.h"
#include "ui/cursor_attr_table.h"
#include "ui/screen.h"

namespace durnax {
namespace {

using testing::ConfigFixture;

// A configuration with five variables; alphabetically: Battery voltage (7), Capacity (12),
// Motor speed (5), Pause time (9), Speed limit (3).
class ChooserFixture : public ConfigFixture {
 public:
  explicit ChooserFixture(std::uint32_t xmsKb = 16384) : ConfigFixture(xmsKb) {
    Configuration& c = d().config;
    c.resyncPending = false;
    const std::pair<int, const char*> names[] = {{5, "Motor speed"},
                                                 {7, "Battery voltage"},
                                                 {9, "Pause time"},
                                                 {12, "Capacity"},
                                                 {3, "Speed limit"}};
    for (const auto& [n, name] : names) c.variableDefs[n].name = name;
    SortVariables(c);
    // The caller's lines, which the chooser must give back.
    for (int i = 0; i < 40; ++i) d().ui.setLine(i, "caller line " + std::to_string(i));
  }

  struct Outcome {
    bool ended = false;
    bool chosen = false;
    std::string text;
    std::uint16_t variable = 0xFFFF;
  };
  // The text screen rows 1..25 (index 0 unused) and the attribute of column 21 on each row,
  // as they stood when the chooser waited for its second key.
  std::vector<std::string> whileOpen;
  std::array<std::uint8_t, 26> attrWhileOpen{};
  int waits = 0;
  void onInputWait(Machine& m) override {
    if (m.keyboard.empty() && ++waits == 2) {
      whileOpen.assign(1, "");
      for (int r = 1; r <= 25; ++r) {
        whileOpen.push_back(row(r));
        attrWhileOpen[r] = m.video.attribute(21, r);
      }
    }
    ConfigFixture::onInputWait(m);
  }

  Outcome choose(std::string initial, const std::vector<std::string>& keys,
                 std::vector<VariableChoice> choices) {
    feed(keys);
    Outcome o;
    o.text = std::move(initial);
    try {
      o.chosen = SelectVariable(d(), 20, o.text, o.variable, choices);
      o.ended = true;
    } catch (const ProgramHalt&) {
    }
    return o;
  }
  Outcome choose(std::string initial, const std::vector<std::string>& keys) {
    return choose(std::move(initial), keys, VariableChoices(d().config));
  }
};

TEST(VariableChooser, ListLineIsOnePickFieldOfABlankAndTheName) {
  EXPECT_EQ(VariableListLine("Motor speed"), "\x9D Motor speed     \x9D");
  EXPECT_EQ(VariableListLine("ABCDEFGHIJKLMNOPQR"), "\x9D ABCDEFGHIJKLMNOP\x9D");
  EXPECT_EQ(VariableListLine(""), "\x9D                 \x9D");
  EXPECT_EQ(VariableListLine("A~B\x9D"), "\x9D A?B?            \x9D") << "no mark of its own";
}

TEST(VariableChooser, OutcomesOfTheSearchLineAndTheList) {
  struct Case {
    std::string initial;
    std::vector<std::string> keys;
    bool chosen;
    std::uint16_t variable;  // 0xFFFF: left as it was
    std::string text;
  };
  const Case cases[] = {
      // "sp" begins a word in "Motor speed" before "Speed limit" comes.
      {"", {"s", "p", "Enter"}, true, 5, "sp"},
      {"", {"L", "i", "Enter"}, true, 3, "Li"},
      {"pau", {"Enter"}, true, 9, "PAU"},
      {"", {"Enter"}, true, 0, ""},  // an empty search line chooses no variable
      {"", {"Tab", "Down", "Enter"}, true, 12, "Capacity"},
      {"", {"Esc"}, false, 0xFFFF, ""},
      // A text that matches nothing runs the list again; so does F10.
      {"", {"z", "z", "Enter", "F10", "Esc"}, false, 0xFFFF, ""},
      {"", {"z", "Enter", "Backspace", "Enter"}, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial + " " + ::testing::PrintToString(c.keys));
    ChooserFixture f;
    const auto o = f.choose(c.initial, c.keys);
    ASSERT_TRUE(o.ended);
    EXPECT_EQ(o.chosen, c.chosen);
    EXPECT_EQ(o.variable, c.variable);
    if (c.chosen) {
      EXPECT_EQ(o.text, c.text);
    }
  }
}

TEST(VariableChooser, WithoutVariablesOnlyTheEmptyLineOrEscEnd) {
  ChooserFixture f;
  auto o = f.choose("", {"a", "b", "Enter", "Backspace", "Backspace", "Enter"}, {});
  ASSERT_TRUE(o.ended);
  EXPECT_TRUE(o.chosen);
  EXPECT_EQ(o.variable, 0);
  o = f.choose("", {"Tab", "Esc"}, {});
  ASSERT_TRUE(o.ended);
  EXPECT_FALSE(o.chosen);
}

TEST(VariableChooser, WindowShowsTheNamesAndLeavesScreenAndLinesAsTheyWere) {
  ChooserFixture f;
  const auto screenBefore = f.machine().video.memory;
  const std::vector<std::uint8_t> linesBefore = f.d().ui.lineBuffer;
  const auto o = f.choose("", {"m", "Esc"});
  ASSERT_TRUE(o.ended);
  ASSERT_FALSE(f.whileOpen.empty());
  const auto& shown = f.whileOpen;  // rows 1..25 after "m"
  EXPECT_NE(shown[3].find("Select Variable"), std::string::npos);
  EXPECT_EQ(shown[8].substr(20, 16), "Battery voltage ");
  EXPECT_EQ(shown[10].substr(20, 16), "Motor speed     ");
  EXPECT_EQ(shown[12].substr(20, 16), "Speed limit     ");
  EXPECT_EQ(shown[5].substr(20, 3), "m  ");  // the search line
  // The cursor stands on the name found, white on blue fields otherwise.
  EXPECT_EQ(f.attrWhileOpen[10], CursorAttribute(0x1F));
  EXPECT_EQ(f.attrWhileOpen[8], 0x1F);
  EXPECT_EQ(f.machine().video.memory, screenBefore);
  EXPECT_EQ(f.d().ui.lineBuffer, linesBefore);
}

TEST(VariableChooser, WithoutExtendedMemoryTheCallersLinesStillComeBack) {
  ChooserFixture f(32);  // no block to park lineBuffer in
  const std::vector<std::uint8_t> linesBefore = f.d().ui.lineBuffer;
  const auto o = f.choose("", {"c", "a", "Enter"});
  ASSERT_TRUE(o.ended);
  EXPECT_EQ(o.variable, 12);
  EXPECT_EQ(f.d().ui.lineBuffer, linesBefore);
}

TEST(VariableChooser, OverTheGraphicsScreenThePictureComesBackExactly) {
  ChooserFixture f;
  ConfigContext& d = f.d();
  GraphicsStart(d);
  GraphicsLibrary& lib = d.graphics.library;
  for (int k = 0; k < 16; ++k) {
    lib.setColor(static_cast<std::uint8_t>(k));
    lib.line(0, 20 * k, GraphicsLibrary::maxX(), 479 - 20 * k);
  }
  const auto planesBefore = f.machine().vga.planes;
  const int handlesBefore = d.xms.xmsHandleCount;

  const auto o = f.choose("", {"s", "p", "Tab", "Down", "Enter"});
  ASSERT_TRUE(o.ended);
  EXPECT_EQ(o.variable, 9);  // Pause time, below Motor speed
  EXPECT_FALSE(TextScreenShown(d));
  EXPECT_TRUE(f.machine().vga.planes == planesBefore);
  EXPECT_EQ(d.xms.xmsHandleCount, handlesBefore);  // the picture's block is freed
}

}  // namespace
}  // namespace durnax

/*
 * Drives the display editor through a UI fixture that feeds key names and records the screen, the
 * speaker and the messages it was told to watch for. Each test sets the list state (current item,
 * field, top) with place, runs EditDisplays until it returns or the fed keys run out, and then
 * checks the variable definitions, the list state and single screen cells. The last test starts
 * the whole program against a simulated link instead. It checks that a configuration read again
 * while the editor is open rebuilds the list under the cursor.
 */
#include "editors/display_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "editors/display_line.h"
#include "editors/display_rules.h"
#include "platform/pc/program_halt.h"
#include "sim/simulator_backend.h"
#include "tests/harness/pixel_box.h"
#include "tests/harness/program_harness.h"
#include "tests/harness/ui_fixture.h"
#include "views/display_instruments.h"

namespace durnax {
namespace {

using testing::ColourBox;
using testing::PixelBox;
using testing::ProgramHarness;
using testing::UiFixture;

// SetUp names exactly this many variables, so with every one listed the list holds items 0..29.
constexpr int kVariables = 30;
// Screen columns of the fields: the list starts at column 5.
constexpr int kMinColumn = 43;
// The max field sits at column 46 of the line, counted from 0, so on screen it is 46 + 5 = 51; the
// min field is 38 + 5 = 43 in the same way.
constexpr int kMaxColumn = 51;
// Field 4, the first pick field, sits at column 61 from 0, so on screen it is 61 + 5 = 66.
constexpr int kBarFlagColumn = 66;

// Variables 1..30, all listed at every level, each with the template's scale 0..400 in
// steps of 100; variable v is item v - 1 and, while the list starts at the top, on row v + 4.
class DisplayEditorTest : public ::testing::Test {
 protected:
  // Only named variables are listed: variables above 30 stay unnamed and are left out, and at user
  // level 0 every variable with access level 1 is shown.
  void SetUp() override {
    c.userLevel = 0;
    for (int v = 1; v <= kVariables; ++v) {
      c.variableDefs[v].name = "VAR" + std::to_string(v);
      c.variableDefs[v].accessLevel = 1;
    }
  }
  // Runs the editor with these keys; true when it left by itself, false when it was stopped
  // waiting for more, its screen still standing.
  bool run(const std::vector<std::string>& keys) {
    // When the queued keys are used up, the fixture halts the program with kOutOfKeys; that halt
    // is caught below.
    f.feed(keys);
    try {
      EditDisplays(d);
    } catch (const ProgramHalt& h) {
      // A halt with any other code fails the test, though run still reports false.
      EXPECT_EQ(h.code, UiFixture::kOutOfKeys);
      return false;
    }
    return true;
  }
  // The variable number is 1-based and the item 0-based; this match holds only while every
  // variable from 1 is listed in order.
  void place(int v, int field) {
    s.cur = static_cast<std::int16_t>(v - 1);
    s.field = static_cast<std::int16_t>(field);
  }
  std::string cells(int row, int column, int count) {
    // Columns are 1-based like the screen, hence the -1 for substr.
    return f.row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
  }
  int beeps() {
    int n = 0;
    // Only 800 Hz tones count as beeps; other speaker output is ignored.
    for (const auto& e : f.machine().speaker.log()) n += e.hz == 800;
    return n;
  }

  UiFixture f;
  // These references are bound in declaration order, so f must stay declared before d, and d
  // before c and s.
  Durnax& d = f.d();
  Configuration& c = d.config;
  ListState& s = d.displayEditor.list;
};

// Variables 1..16 already hold bars. The first Enter on variable 17's bar field is refused with
// one beep. PgUp goes to item 0, where Enter clears bar 1, and 16 Downs come back to item 16,
// where the bar now fits.
TEST_F(DisplayEditorTest, SeventeenthBarIsRefusedWithItsMessageUntilAnotherIsCleared) {
  for (int v = 1; v <= 16; ++v) c.variableDefs[v].instrA = 1;
  place(17, 4);
  f.watchFor("At most 16 bar gauges fit on the display");
  std::vector<std::string> keys = {"Enter", "PgUp", "Enter"};  // refused; bar 1 cleared
  for (int i = 0; i < 16; ++i) keys.push_back("Down");
  keys.push_back("Enter");  // now it fits
  EXPECT_FALSE(run(keys));
  EXPECT_TRUE(f.saw("At most 16 bar gauges fit on the display"));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(c.variableDefs[1].instrA, 0);
  EXPECT_EQ(c.variableDefs[17].instrA, 1);
  // Row 5 is variable 1 (v + 4) and row 21 is variable 17.
  EXPECT_EQ(cells(5, kBarFlagColumn, 1), " ");
  EXPECT_EQ(cells(21, kBarFlagColumn, 1), "*");

  // The screen around the list.
  EXPECT_EQ(cells(3, 5, 71), kDisplayHeading1);
  EXPECT_EQ(cells(4, 5, 71), kDisplayHeading2);
  EXPECT_NE(f.row(2).find("Edit Displays"), std::string::npos);
  EXPECT_NE(f.row(25).find(" F1-SAVE_Cfg  F2-LOAD_Cfg  F3-Project_Name= DEFAULT "),
            std::string::npos)
      << f.row(25);
  // This is the status indicator's place while the editor's screen stands; after the empty-list
  // warning it is row 25 instead.
  EXPECT_EQ(c.statusIndicator.row, 24);
  EXPECT_EQ(c.statusIndicator.mode, 0);
}

// The cursor starts on variable 2's max field. Typing xyz and pressing Enter is refused with one
// beep, and 250 then becomes the max.
TEST_F(DisplayEditorTest, ScaleValuesTakeNumbersAndRefuseOtherTexts) {
  place(2, 2);
  f.watchFor("Not a number: xyz");
  EXPECT_FALSE(run({"x", "y", "z", "Enter", "Enter", "2", "5", "0", "Enter"}));
  EXPECT_TRUE(f.saw("Not a number: xyz"));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(c.variableDefs[2].scaleMin, Real6(0));  // Enter alone changed nothing
  EXPECT_EQ(c.variableDefs[2].scaleMax, Real6(250));
  // Row 6 is variable 2; both values are right-aligned in 7-character fields.
  EXPECT_EQ(cells(6, kMinColumn, 7), "      0");
  EXPECT_EQ(cells(6, kMaxColumn, 7), "    250");
}

// Each variable has a faulty scale, and the cursor starts elsewhere. Esc or F1 jumps to the faulty
// variable and field. The fix keys plus Enter repair it: min 0 against max 400; step 100 gives 4
// steps; step 40 gives exactly ten. The final Esc then leaves, so run returns true.
TEST_F(DisplayEditorTest, FailingScaleKeepsTheUserOnItsLineAndField) {
  struct Case {
    int v;
    double min, max, step;
    const char* key;  // Esc leaves, a function key acts: both only once every scale passes
    const char* reason;
    std::vector<std::string> fix;
    int field;
    int top;
  };
  const Case cases[] = {
      {3, 400, 400, 100, "Esc", "Scale max must be above scale min", {"0"}, 1, 0},
      {25, 0, 400, 10, "Esc", "More than 10 steps", {"1", "0", "0"}, 3, 11},
      {25, 0, 400, 500, "F1", "The step is larger than the scale", {"4", "0"}, 3, 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.v);
    // Names are set again for each case, while the fixture's screen and files carry over; clearing
    // the speaker log makes beeps count this case only.
    DisplayEditorTest::SetUp();
    VariableDef& v = c.variableDefs[k.v];
    v.scaleMin = Real6::FromDouble(k.min);
    v.scaleMax = Real6::FromDouble(k.max);
    v.scaleStep = Real6::FromDouble(k.step);
    place(1, 1);
    f.machine().speaker.clearLog();
    f.watchFor(k.reason);
    std::vector<std::string> keys = {k.key};
    keys.insert(keys.end(), k.fix.begin(), k.fix.end());
    keys.insert(keys.end(), {"Enter", "Esc"});
    EXPECT_TRUE(run(keys));
    EXPECT_TRUE(f.saw(k.reason));
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(s.cur, k.v - 1);
    EXPECT_EQ(s.field, k.field);
    EXPECT_EQ(s.top, k.top);
    EXPECT_EQ(ScaleFaultOf(v), ScaleFault::kNone);
    // The refused F1 saved nothing.
    EXPECT_FALSE(std::filesystem::exists(f.directory() / "DEFAULT.CFV"));
  }
}

// At user level 2, variable 5 with access level 0 is dropped, leaving 29 items (last = 28), so
// items 3 and 4 show variables 4 and 6. Building the list clears the hidden variable's A, D and B
// flags but keeps its fast-send flag.
TEST_F(DisplayEditorTest, CustomerLevelListsNoLevel0AndTakesItsInstruments) {
  c.userLevel = 2;
  VariableDef& hidden = c.variableDefs[5];
  hidden.accessLevel = 0;
  hidden.instrA = hidden.instrD = hidden.instrB = hidden.sendFast = 1;
  c.variableDefs[6].instrD = 1;
  BuildDisplayList(d);
  EXPECT_EQ(s.last, kVariables - 2);
  EXPECT_EQ(DisplayLineVariable(d.ui.line(3)), 4);
  EXPECT_EQ(DisplayLineVariable(d.ui.line(4)), 6);
  EXPECT_EQ(hidden.instrA + hidden.instrD + hidden.instrB, 0);
  EXPECT_EQ(hidden.sendFast, 1);
  EXPECT_EQ(c.variableDefs[6].instrD, 1);
}

// Only variables 1..3 are named, so a cursor at item 24 with top 10 has to be brought into a
// three-item list. The keys cannot move below item 2, and the row after the last item is the blank
// row.
TEST_F(DisplayEditorTest, FewVariablesAreFollowedByBlankRowsAndACursorFromALongerList) {
  for (int v = 4; v <= kVariables; ++v) c.variableDefs[v].name.clear();
  place(25, 3);  // remembered from a longer list
  s.top = 10;
  EXPECT_FALSE(run({"Down", "Down", "PgDn"}));
  EXPECT_EQ(s.last, s.span);
  EXPECT_EQ(d.ui.line(3), kBlankDisplayRow);
  EXPECT_EQ(s.cur, 2);
  EXPECT_EQ(s.top, 0);
}

// An existing PUMP.CFP lets the F3 chooser offer PUMP. F1 then saves, 50 changes variable 1's min,
// and F2 loads the saved 0 back.
TEST_F(DisplayEditorTest, FunctionKeysChooseTheProjectSaveAndLoad) {
  std::ofstream(f.directory() / "PUMP.CFP") << "x";
  place(1, 1);
  // F3 picks PUMP, F1 saves under it, a changed minimum goes again with F2.
  f.watchFor("Edit Display  (window");
  EXPECT_FALSE(run({"F3", "Tab", "Enter", "F1", "5", "0", "Enter", "F2", "F10", "Esc"}));
  EXPECT_TRUE(f.saw("Edit Display  (window"));
  EXPECT_EQ(c.projectName, "PUMP");
  EXPECT_NE(f.row(25).find("F3-Project_Name= PUMP "), std::string::npos) << f.row(25);
  // The saved file holds all 223 variable records, not only the listed ones.
  EXPECT_EQ(std::filesystem::file_size(f.directory() / "PUMP.CFV"), 223u * VariableDef::kBytes);
  EXPECT_EQ(c.variableDefs[1].scaleMin, Real6(0));
  EXPECT_EQ(cells(5, kMinColumn, 7), "      0");
}

// With no named variable the editor shows its warning and returns after one key.
TEST_F(DisplayEditorTest, NothingListedWarnsAndReturns) {
  for (int v = 1; v <= kVariables; ++v) c.variableDefs[v].name.clear();
  f.watchFor("No Config data. Please Read Configuration");
  EXPECT_TRUE(run({"x"}));
  EXPECT_TRUE(f.saw("No Config data. Please Read Configuration"));
  EXPECT_EQ(c.statusIndicator.row, 25);
}

// Starting from the instrument display, d opens the editor. The cursor moves to variable 2 and
// three Tabs reach its bar field; Enter sets the bar and Esc returns. The display is then rebuilt
// with two bar cells 80 pixels wide, and the third cell stays empty.
TEST_F(DisplayEditorTest, DisplayScreenShowsTheNewLayoutAfterDAndEsc) {
  c.variableDefs[1].instrA = 1;
  const PixelBox secondCell{80, 20, 159, 179};
  f.watchFor("Edit Displays");
  // On the display: D, then a bar for variable 2, then back.
  f.feed({"d", "Down", "Tab", "Tab", "Tab", "Enter", "Esc"});
  // The display keeps running until the fed keys run out, so it ends with a halt.
  EXPECT_THROW(DisplayInstruments(d), ProgramHalt);
  EXPECT_TRUE(f.saw("Edit Displays"));
  ASSERT_EQ(d.display.instruments.barInstruments.size(), 2u);
  const InstrumentSlot& second = d.display.instruments.barInstruments[1];
  EXPECT_EQ(second.variable, 2);
  EXPECT_EQ(second.x, 80);
  EXPECT_EQ(second.y, 20);
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeGraphics);
  EXPECT_FALSE(ColourBox(f.machine().vga, colour::kLightGrey, secondCell).empty());
  EXPECT_TRUE(ColourBox(f.machine().vga, colour::kLightGrey, {160, 20, 239, 179}).empty());
}

TEST(DisplayEditorLink, ConfigurationReadAgainRebuildsTheList) {
  ProgramHarness::Options o;
  o.link = "sim";
  ProgramHarness h(o);
  h.start();
  Durnax& d = h.program();
  // The banner appears once the simulated converter has answered; the wait is in simulated time.
  ASSERT_TRUE(h.waitForText("SW: <VCSW 3.17 K390>", 20 * kMicrosPerSecond));
  ASSERT_TRUE(h.waitForText("Main Menu"));
  d.config.variableDefs[1].name = "OLD_NAME";  // a table that the next upload replaces
  h.press("1");
  ASSERT_TRUE(h.waitForText("   1\xB3OLD_NAME"));
  auto& sim = dynamic_cast<sim::SimulatorBackend&>(*d.link.uart->backend());
  // The converter goes silent for two seconds and then reports another software version. The
  // program reads the configuration again, which replaces OLD_NAME.
  sim.line().silence(h.machine().clock.now(), 2 * kMicrosPerSecond, "VCSW 9.99");
  ASSERT_TRUE(h.waitForText("SW: <VCSW 9.99>", 30 * kMicrosPerSecond)) << h.row(1);
  EXPECT_TRUE(h.waitForText("   1\xB3SPEED "));
  EXPECT_TRUE(h.screenHas("Edit Displays"));
  // substr takes 0-based indexes, so index 4 is screen column 5.
  EXPECT_EQ(h.row(3).substr(4, 71), kDisplayHeading1);
  // The cursor's line is the variable it shows.
  h.type("20");
  h.press("Enter");
  EXPECT_EQ(d.config.variableDefs[1].scaleMin, Real6(20));
  h.press("Esc");
  EXPECT_TRUE(h.waitForText("Main Menu"));
}

}  // namespace
}  // namespace durnax

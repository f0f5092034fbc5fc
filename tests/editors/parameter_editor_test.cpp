#include "editors/parameter_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "config/config_files.h"
#include "editors/parameter_line.h"
#include "link/config_upload.h"
#include "link/parameter_exchange.h"
#include "platform/frontend/key_script.h"
#include "platform/real6/number_format.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/file_text.h"
#include "tests/harness/floor_fixture.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/program_harness.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::ProgramHarness;
using testing::UiFixture;

// The item of lineBuffer that shows a parameter, if any.
std::optional<int> ItemOf(const Durnax& d, int number) {
  for (int i = 0; i <= d.parameterEditor.list.last; ++i)
    if (d.ui.line(i).substr(1, 4) == IntText(number, 4)) return i;
  return std::nullopt;
}

bool Beeped(Machine& m) {
  const auto& log = m.speaker.log();
  return !log.empty() && log.front().hz == 800;
}

// The editor against the simulated converter, its configuration read.
class ParameterEditorSim : public ::testing::Test {
 protected:
  void SetUp() override {
    f.run(Millis(200));
    ReadConfiguration(d());
    ASSERT_FALSE(d().config.parameterDefs[195].name.empty());
  }
  Durnax& d() { return f.d(); }
  sim::Converter& conv() { return f.sim().converter(); }
  std::uint32_t writes() { return conv().commandCount(command::kWriteParameter); }
  // Puts the cursor on a field of a parameter's line.
  void place(int number, int field) {
    const auto item = ItemOf(d(), number);
    ASSERT_TRUE(item.has_value()) << number;
    d().parameterEditor.list.cur = static_cast<std::int16_t>(*item);
    d().parameterEditor.list.field = static_cast<std::int16_t>(field);
  }

  LinkFixture f;
};

TEST_F(ParameterEditorSim, EveryFieldWritesWhatFitsAndBeepsAtTheRest) {
  // SRV_PASSWORD: unsigned, factor 1, offset 0, the converter takes 0..65535.
  constexpr int kNumber = 195;
  d().config.userLevel = 0;
  BuildParameterList(d());
  struct Case {
    int field;
    const char* text;
    std::uint16_t before;
    std::optional<std::uint16_t> written;
  };
  const Case cases[] = {
      {2, "65536", 100, std::nullopt}, {2, "65535", 100, 65535},      {2, "-1", 100, std::nullopt},
      {1, "65536", 100, std::nullopt}, {1, "65535", 100, 65535},      {1, "4711", 100, 4711},
      {3, "abcd", 100, 0xABCD},        {3, "xyz", 100, std::nullopt}, {4, "1", 0x00FF, 0x01FF},
      {5, "1", 0x0000, 0x0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("field ") + std::to_string(c.field) + " \"" + c.text + "\"");
    ASSERT_TRUE(WriteParameter(d(), kNumber, static_cast<std::int16_t>(c.before)));
    place(kNumber, c.field);
    const std::uint32_t before = writes();
    f.machine().speaker.clearLog();
    ApplyParameterEdit(d(), c.text);
    const std::uint16_t expected = c.written.value_or(c.before);
    EXPECT_EQ(conv().parameterValue(kNumber), expected);
    EXPECT_EQ(d().config.parameterDefs[kNumber].value, expected);
    EXPECT_EQ(writes(), before + (c.written ? 1u : 0u));
    EXPECT_EQ(Beeped(f.machine()), !c.written.has_value());
    EXPECT_EQ(d().ui.line(d().parameterEditor.list.cur), FormatParameterLine(d().config, kNumber));
  }
}

TEST_F(ParameterEditorSim, CustomerLevelHidesLevel0AndRefusesLevel1) {
  d().config.userLevel = 2;
  BuildParameterList(d());
  int listed = 0;
  for (int n = 1; n <= 600; ++n) {
    const ParameterDef& p = d().config.parameterDefs[n];
    if (p.name.empty()) continue;
    EXPECT_EQ(ItemOf(d(), n).has_value(), p.accessLevel != 0) << n;
    listed += p.accessLevel != 0;
  }
  // Longer than the window, so no filler rows follow: every row is one of these parameters.
  ASSERT_GT(listed, d().parameterEditor.list.span + 1);
  EXPECT_EQ(d().parameterEditor.list.last + 1, listed);

  // SPD_MAX_FWD has level 1: shown with its flag, and nothing is sent for it.
  ASSERT_EQ(d().config.parameterDefs[1].accessLevel, 1);
  place(1, 2);
  const std::string line = d().ui.line(d().parameterEditor.list.cur);
  EXPECT_EQ(line.substr(8, 12), "*SPD_MAX_FWD");
  const std::uint16_t value = conv().parameterValue(1);
  const std::uint32_t before = writes();
  f.machine().speaker.clearLog();
  f.ui.watchFor("No write permission!");
  const Micros t0 = f.machine().clock.now();
  ApplyParameterEdit(d(), "5");
  EXPECT_TRUE(f.ui.saw("No write permission!"));
  EXPECT_GE(f.machine().clock.now() - t0, Millis(1000));  // the warning's second
  EXPECT_EQ(writes(), before);
  EXPECT_EQ(conv().parameterValue(1), value);
  EXPECT_FALSE(Beeped(f.machine()));
  EXPECT_EQ(d().ui.line(d().parameterEditor.list.cur), line);
}

TEST_F(ParameterEditorSim, RefusedValueLeavesTheLineShowingWhatTheConverterHolds) {
  // SPD_LIMIT_SLOW: 0.1 km/h, the converter takes 0..400 counts.
  d().config.userLevel = 2;
  BuildParameterList(d());
  place(3, 1);
  const std::uint16_t held = conv().parameterValue(3);
  f.ui.feed({"x"});  // the warning waits for a key
  ApplyParameterEdit(d(), "50");
  EXPECT_EQ(conv().commandCount(command::kWriteParameter), 1u);
  EXPECT_EQ(d().config.parameterDefs[3].value, held);
  EXPECT_EQ(d().ui.line(d().parameterEditor.list.cur), FormatParameterLine(d().config, 3));
}

TEST_F(ParameterEditorSim, EnterWithoutTypingChangesNothing) {
  d().config.userLevel = 0;
  const auto values = d().config.parameterDefs;
  f.ui.feed({"Enter", "Down", "Enter", "Esc"});
  EditParameters(d());
  EXPECT_EQ(writes(), 0u);
  for (int n = 1; n <= 600; ++n) EXPECT_EQ(d().config.parameterDefs[n].value, values[n].value);
}

TEST_F(ParameterEditorSim, DefaultsAfterYesOnly) {
  d().config.userLevel = 0;
  ASSERT_TRUE(WriteParameter(d(), 3, 123));
  f.ui.feed({"n"});
  EXPECT_FALSE(SetDefaultParameters(d()));
  EXPECT_EQ(conv().commandCount(command::kDefaults), 0u);
  f.ui.feed({"y"});
  EXPECT_TRUE(SetDefaultParameters(d()));
  EXPECT_EQ(conv().parameterValue(3), 60);  // the shipped default
  EXPECT_EQ(d().config.parameterDefs[3].value, 60);
}

TEST_F(ParameterEditorSim, EepromProgrammedOnlyWhenTheConverterSaysItMay) {
  d().config.userLevel = 0;
  ASSERT_TRUE(WriteParameter(d(), 3, 321));
  f.ui.feed({"n"});
  EXPECT_EQ(ProgramEeprom(d()), EepromOutcome::kDeclined);
  EXPECT_NE(conv().eepromParameter(3), 321);
  f.ui.feed({"y"});
  EXPECT_EQ(ProgramEeprom(d()), EepromOutcome::kProgrammed);
  f.run(Millis(50));
  EXPECT_EQ(conv().eepromParameter(3), 321);

  conv().setIgnition(false);
  f.ui.feed({"Esc"});  // leaves the help page
  EXPECT_EQ(ProgramEeprom(d()), EepromOutcome::kIgnitionOff);
  EXPECT_EQ(conv().commandCount(command::kProgramEeprom), 1u);
}

TEST(ParameterEditorSilent, NoStatusFromTheConverterProgramsNothing) {
  LinkFixture f("none");
  f.d().config.variableValues[232] = 0xAA;  // an old status does not count
  f.ui.feed({"Esc"});
  EXPECT_EQ(ProgramEeprom(f.d()), EepromOutcome::kNotReady);
}

TEST(ParameterEditorList, FewParametersAreFollowedByBlankRowsTheCursorSkips) {
  testing::EditorFixture f;
  EditorContext& d = f.d();
  d.config.userLevel = 2;
  for (int n : {4, 7, 9}) {
    d.config.parameterDefs[n].name = "P" + std::to_string(n);
    d.config.parameterDefs[n].accessLevel = 2;
  }
  BuildParameterList(d);
  const ListState& s = d.parameterEditor.list;
  EXPECT_EQ(s.last, s.span);
  EXPECT_EQ(d.ui.line(2).substr(1, 4), "   9");
  for (int i = 3; i <= s.span; ++i) EXPECT_EQ(d.ui.line(i), kBlankParameterRow) << i;

  f.feed({"Down", "Down", "Down", "PgDn", "C-PgDn", "Esc"});
  EditParameters(d);
  EXPECT_EQ(s.cur, 2);
}

TEST(ParameterEditorList, RememberedCursorBeyondAShorterListComesBack) {
  testing::EditorFixture f;
  EditorContext& d = f.d();
  d.config.userLevel = 0;
  d.config.parameterDefs[4].name = "P4";
  d.parameterEditor.list.cur = 250;  // from a larger configuration
  d.parameterEditor.list.top = 240;
  f.feed({"Esc"});
  EditParameters(d);
  EXPECT_EQ(d.parameterEditor.list.cur, 0);
  EXPECT_EQ(d.parameterEditor.list.top, 0);
}

// Notes a screen row each time a key is handed to the program.
class RowAtEachKey : public UiFixture {
 public:
  int watched = 0;
  std::vector<std::string> rows;

  void onInputWait(Machine& m) override {
    const std::string before = row(watched);
    UiFixture::onInputWait(m);
    if (!m.keyboard.empty()) rows.push_back(before);
  }
};

// A field opened with Right, emptied with Del and confirmed changes nothing (no beep);
// the row shows the value again rather than the blank typing.
TEST(ParameterEditorList, FieldConfirmedEmptyShowsTheValueAgain) {
  RowAtEachKey f;
  Durnax& d = f.d();
  d.config.userLevel = 0;
  d.config.parameterDefs[4].name = "P4";
  d.config.parameterDefs[4].value = 1234;
  f.watched = d.parameterEditor.list.y;  // the first list row
  f.feed({"Right", "Del", "Del", "Del", "Del", "Del", "Del", "Enter", "Esc"});
  EditParameters(d);
  ASSERT_EQ(f.rows.size(), 9u);
  EXPECT_EQ(f.rows[7].find("1234.0"), std::string::npos);  // while editing: the field blank
  EXPECT_EQ(f.rows[8], f.rows[0]);
  EXPECT_FALSE(Beeped(f.machine()));
}

// F2 and F4 read every value from the converter; the list then shows what they read, and a
// value the converter has not sent (one from a file) carries a mark behind it.
TEST_F(ParameterEditorSim, AReadOfAllValuesBuildsTheListAgainWithoutTheMarks) {
  d().config.userLevel = 0;
  const struct {
    const char* key;
    std::vector<std::string> keys;
  } cases[] = {
      {"F2", {"F2", "Enter", "wait:3000", "Esc"}},  // the parameter file under its offered name
      {"F4", {"F4", "wait:3000", "Esc"}},           // the converter documentation
  };
  const std::string fromFile = "SPD_LIMIT_SLOW  \xB3   999.9? km/h";
  const std::string read = "SPD_LIMIT_SLOW  \xB3     6.0  km/h";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ParameterDef& p = d().config.parameterDefs[3];
    ASSERT_EQ(conv().parameterValue(3), 60);
    p.value = 9999;
    p.valueRead = false;
    f.ui.watchFor(fromFile);
    f.ui.watchFor(read);
    f.ui.feed(c.keys);
    EditParameters(d());
    EXPECT_TRUE(f.ui.saw(fromFile));
    EXPECT_TRUE(f.ui.saw(read));
    EXPECT_EQ(p.value, 60);
    EXPECT_TRUE(p.valueRead);
  }
}

// Notes whether a text was on the screen at any yield point, also while the program pauses
// without waiting for a key (the machine asks the frontend for input at every one).
class ScreenWatcher : public Frontend {
 public:
  std::string text;
  bool seen = false;
  void pumpInput(Machine& m) override { seen = seen || ScreenContains(m, text); }
};

// The program as the user runs it, against the built-in simulator.
class ParameterEditorScreen : public ::testing::Test {
 protected:
  ScreenWatcher watcher;
  void open() {
    ProgramHarness::Options o;
    o.link = "sim";
    h = std::make_unique<ProgramHarness>(o);
    h->start();
    ASSERT_TRUE(h->waitForText("Main Menu"));
    // With the link up the program reads the configuration by itself.
    ASSERT_TRUE(
        h->waitForText("SW: <" + sim().converter().softwareVersion() + ">", 20 * kMicrosPerSecond));
    ASSERT_TRUE(h->waitForText("Main Menu"));
    h->press("2");
    ASSERT_TRUE(h->waitForText("Edit Parameter"));
  }
  sim::SimulatorBackend& sim() {
    return dynamic_cast<sim::SimulatorBackend&>(*h->program().link.uart->backend());
  }
  std::string columns(int row, int from, int count) {
    return h->row(row).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
  }
  std::unique_ptr<ProgramHarness> h;
};

TEST_F(ParameterEditorScreen, WriteReadBackLockAndRejection) {
  open();
  Durnax& d = h->program();
  EXPECT_EQ(d.config.statusIndicator.row, 24);
  EXPECT_EQ(d.config.statusIndicator.column, 55);
  EXPECT_EQ(columns(3, 3, 72), kParameterHeading1);
  EXPECT_EQ(columns(4, 3, 72), kParameterHeading2);
  EXPECT_NE(h->row(25).find("F5-Prog_EE  F6-bits"), std::string::npos) << h->row(25);

  // The customer level: the cursor starts on item 1, SPD_MAX_REV of level 1.
  ASSERT_EQ(d.config.userLevel, 2);
  EXPECT_EQ(columns(6, 3, 4), "   2");
  EXPECT_EQ(columns(6, 8, 1), "*");
  const std::uint32_t writesBefore = sim().converter().commandCount(command::kWriteParameter);
  watcher.text = " No write permission! ";
  h->machine().setFrontend(&watcher);
  h->type("5");
  h->press("Enter");
  EXPECT_TRUE(watcher.seen);
  EXPECT_EQ(sim().converter().commandCount(command::kWriteParameter), writesBefore);
  EXPECT_EQ(columns(6, 8, 12), "*SPD_MAX_REV");

  // SPD_LIMIT_SLOW, 0.1 km/h: the line shows the converter's read-back in all five forms.
  h->press("Down");
  EXPECT_EQ(columns(7, 3, 4), "   3");
  h->type("12.5");
  h->press("Enter");
  EXPECT_EQ(sim().converter().parameterValue(3), 125);
  EXPECT_EQ(columns(7, 26, 8), "    12.5");
  EXPECT_EQ(columns(7, 43, 6), "   125");
  EXPECT_EQ(columns(7, 52, 4), "007D");
  EXPECT_EQ(columns(7, 58, 8), "00000000");
  EXPECT_EQ(columns(7, 67, 8), "01111101");

  // Out of the format's range: a beep, nothing sent, the row shows the table again.
  const std::uint32_t writes = sim().converter().commandCount(command::kWriteParameter);
  h->machine().speaker.clearLog();
  h->type("99999");
  h->press("Enter");
  EXPECT_EQ(sim().converter().commandCount(command::kWriteParameter), writes);
  EXPECT_TRUE(Beeped(h->machine()));
  EXPECT_EQ(columns(7, 26, 8), "    12.5");

  h->press("Esc");
  ASSERT_TRUE(h->waitForText("Main Menu"));
  EXPECT_EQ(d.config.statusIndicator.row, 25);
}

TEST_F(ParameterEditorScreen, LinkBackRebuildsTheList) {
  open();
  const Micros now = h->machine().clock.now();
  sim().line().silence(now, 2 * kMicrosPerSecond, "VCSW 9.99");
  ASSERT_TRUE(h->waitForText("< No Data Received >", kMicrosPerSecond));
  // Back with another software: the configuration is read again and the editor draws its
  // screen anew, header included.
  ASSERT_TRUE(h->waitForText("SW: <VCSW 9.99>", 30 * kMicrosPerSecond)) << h->row(1);
  h->wait(Millis(500));
  EXPECT_TRUE(h->screenHas("Edit Parameter"));
  EXPECT_EQ(columns(3, 3, 72), kParameterHeading1);
  EXPECT_EQ(columns(6, 3, 4), "   2");
  h->press("Down");
  h->type("7");
  h->press("Enter");
  EXPECT_EQ(sim().converter().parameterValue(3), 70);
  h->press("Esc");
  EXPECT_TRUE(h->waitForText("Main Menu"));
}

// Opened before the converter speaks, the editor shows the values of the project's files,
// marked as not read; once the link is up it shows the converter's own, unmarked.
TEST(ParameterEditorFiles, TheFilesValuesAreMarkedUntilTheConverterSendsItsOwn) {
  std::vector<std::pair<std::string, std::string>> files;
  {
    LinkFixture f("sim");
    f.run(Millis(200));
    ReadConfiguration(f.d());
    f.d().config.parameterDefs[3].value = 9999;  // another value than the converter's
    ASSERT_TRUE(SaveConfiguration(f.d()));
    for (const char* ext : {".CFV", ".CFP", ".CFF", ".ERR", ".DAT"})
      files.emplace_back(
          std::string("DEFAULT") + ext,
          testing::ReadFile(f.machine().files.pathForWrite(std::string("DEFAULT") + ext)));
  }
  ProgramHarness::Options o;
  o.link = "sim";
  o.files = files;
  ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  ASSERT_FALSE(h.screenHas("< Communication OK >"));
  h.press("2");
  ASSERT_TRUE(h.waitForText("Edit Parameter"));
  EXPECT_TRUE(h.screenHas("SPD_LIMIT_SLOW  \xB3   999.9? km/h"));
  ASSERT_TRUE(h.waitForText("< Communication OK >", 10 * kMicrosPerSecond));
  EXPECT_TRUE(h.waitForText("SPD_LIMIT_SLOW  \xB3     6.0  km/h", 10 * kMicrosPerSecond));
  for (int r = 5; r <= 23; ++r) EXPECT_NE(h.row(r).substr(33, 1), "?") << h.row(r);
  h.press("Esc");
  EXPECT_TRUE(h.waitForText("Main Menu"));
}

TEST(ParameterEditorNoConfig, WarnsAndReturnsToTheMenu) {
  ProgramHarness h;
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  h.press("2");
  EXPECT_TRUE(h.waitForText("No Config data. Please Read Configuration"));
  h.press("x");
  EXPECT_TRUE(h.waitForText("Main Menu"));
  EXPECT_EQ(h.program().config.statusIndicator.row, 25);
}

}  // namespace
}  // namespace durnax

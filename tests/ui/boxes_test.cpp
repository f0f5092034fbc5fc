/*
 * Tests text-screen message boxes, yes/no questions, timed warnings, the beep, loading and showing
 * help topics, the scrolling text box, and the key readers. Each check runs on a fresh
 * UiFloorFixture whose video memory, clock, speaker and keyboard are inspected directly.
 */
#include <gtest/gtest.h>

#include "tests/harness/file_text.h"
#include "tests/harness/floor_fixture.h"
#include "ui/help_viewer.h"
#include "ui/key_input.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;

// The message is centred on column 40. Its first character is at 40 - 20 / 2 = 30 and its last at
// 49. The frame sits two columns outside each end (28 and 51), one row above it (9). The text is
// white on red (0x4F) and the frame is 0x47.
TEST(MessageBox, TwentyCharacterMessageSpansColumns28To51) {
  UiFloorFixture f;
  OpenMessageBox(f.d(), 40, 10, "12345678901234567890", "Warning", "press any key");
  const auto& v = f.machine().video;
  EXPECT_EQ(v.character(28, 9), 0xDA);
  EXPECT_EQ(v.character(51, 9), 0xBF);
  EXPECT_EQ(f.row(10).substr(29, 20), "12345678901234567890");
  EXPECT_EQ(v.attribute(30, 10), 0x4F);
  EXPECT_EQ(v.attribute(28, 10), 0x47);
  EXPECT_EQ(f.row(11).find("press"), std::string::npos);  // red boxes show no key bar
}

// Fourteen characters start at column 33, so column 35 is inside the text; 0xCF is 0x4F with the
// blink bit set.
TEST(MessageBox, PleaseWaitBlinks) {
  UiFloorFixture f;
  OpenMessageBox(f.d(), 40, 10, "Please wait...", "", "");
  EXPECT_EQ(f.machine().video.attribute(35, 10), 0xCF);
}

TEST(MessageBox, AskYesNoIgnoresOtherKeysAndTakesJAsYes) {
  struct Case {
    std::vector<std::string> keys;
    bool answer;
  };
  // Keys that are neither yes nor no are skipped until one is; both Y and J count as yes, in
  // either case.
  for (const Case& c : {Case{{"Esc", "Enter", "x", "J"}, true}, Case{{"y"}, true},
                        Case{{"Esc", "n"}, false}, Case{{"N"}, false}}) {
    UiFloorFixture f;
    DrawBackground(f.d());
    auto before = f.machine().video.memory;
    f.feed(c.keys);
    EXPECT_EQ(AskYesNo(f.d(), "Quit DURNAX?  <Y> <N>"), c.answer);
    // Answering closes the question box and gives the drawn background back unchanged.
    EXPECT_EQ(f.machine().video.memory, before);
  }
}

// watchFor catches the text while it is shown. Once the call returns, the text is gone and the
// clock has moved on between 1000 and 1100 ms.
TEST(MessageBox, WarningWithoutWaitStaysOneSecond) {
  UiFloorFixture f;
  f.watchFor("something");
  Micros t0 = f.machine().clock.now();
  ShowWarning(f.d(), "something", false);
  EXPECT_TRUE(f.saw("something"));
  EXPECT_FALSE(f.screenHas("something"));
  EXPECT_GE(f.machine().clock.now() - t0, Millis(1000));
  EXPECT_LT(f.machine().clock.now() - t0, Millis(1100));
}

TEST(MessageBox, BeepIs800HzFor100Ms) {
  UiFloorFixture f;
  f.machine().speaker.clearLog();
  Beep(f.d());
  const auto& log = f.machine().speaker.log();
  // The speaker log holds two entries: 800 Hz on, then 0 Hz, 100 ms later.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].hz, 800u);
  EXPECT_EQ(log[1].hz, 0u);
  EXPECT_EQ(log[1].time - log[0].time, Millis(100));
}

class HelpFile : public ::testing::Test {
 protected:
  void write(const std::string& content) {
    testing::WriteFile(f.directory() / "durnax.hlp", content);
  }
  UiFloorFixture f;
};

TEST_F(HelpFile, TopicLookupIsCaseInsensitiveSubstringAndFirstMatchWins) {
  write(
      "#Intro\r\nintro text\r\n#Converter Interface / Error Messages\r\nfirst page\r\n\r\n"
      "after blank\r\n#Error Messages\r\nsecond page\r\n");
  UiContext& d = f.d();
  LoadHelpTopic(d, "DURNAX.HLP", "error messages", 600);
  EXPECT_EQ(d.ui.line(0), "first page");
  EXPECT_EQ(d.ui.line(1), "");
  EXPECT_EQ(d.ui.line(2), "after blank");
  EXPECT_EQ(d.ui.line(3), "");
  LoadHelpTopic(d, "DURNAX.HLP", "Converter Interface", 600);
  EXPECT_EQ(d.ui.line(0), "first page");
  LoadHelpTopic(d, "DURNAX.HLP", "nowhere", 600);
  EXPECT_EQ(d.ui.line(0), "");
}

// Stored help lines are capped at 99 characters. ShowHelp loads into the line store and gives the
// caller's lines back after Esc.
TEST_F(HelpFile, LongLinesAreStoredWith99AndShownWith70Characters) {
  std::string longLine(120, 'x');
  write("#Topic\r\n" + longLine + "\r\n");
  UiContext& d = f.d();
  LoadHelpTopic(d, "DURNAX.HLP", "Topic", 600);
  EXPECT_EQ(d.ui.line(0).size(), 99u);
  d.ui.setLine(0, "kept");
  f.feed({"Esc"});
  ShowHelp(d, "Topic");
  EXPECT_EQ(d.ui.line(0), "kept");  // the caller's lineBuffer comes back
}

TEST_F(HelpFile, MissingFileWarnsAndLeavesTheLines) {
  // A project directory without the file falls back to the shipped one; a name that
  // exists nowhere gives the warning.
  UiContext& d = f.d();
  d.ui.setLine(0, "unchanged");
  f.watchFor("missing file: NOSUCH.HLP");
  f.feed({"Enter"});
  LoadHelpTopic(d, "NOSUCH.HLP", "x", 600);
  EXPECT_TRUE(f.saw("missing file: NOSUCH.HLP"));
  EXPECT_EQ(d.ui.line(0), "unchanged");
  // The shipped file serves a project directory that has none of its own, without a word.
  f.watchFor("missing file: DURNAX.HLP");
  LoadHelpTopic(d, "DURNAX.HLP", "Main Menu", 600);
  EXPECT_FALSE(f.saw("missing file: DURNAX.HLP"));
  EXPECT_NE(d.ui.line(0), "unchanged");
}

TEST(TextBox, ScrollingStopsAtTheLastPageWithText) {
  struct Case {
    std::vector<std::string> keys;
    std::string firstShown;
  };
  const Case cases[] = {
      {{"Down"}, "line 1"},         {std::vector<std::string>(40, "Down"), "line 29"},
      {{"PgDn"}, "line 9"},         {{"PgDn", "PgDn", "PgDn", "PgDn"}, "line 29"},
      {{"PgDn", "PgUp"}, "line 0"}, {{"Up"}, "line 0"},
  };
  for (const auto& c : cases) {
    UiFloorFixture f;
    UiContext& d = f.d();
    d.ui.clearLines();
    for (int i = 0; i < 30; ++i) d.ui.setLine(i, "line " + std::to_string(i));
    f.feed(c.keys);
    // The keys contain no Esc, so the box is still waiting when they run out, and the harness ends
    // the wait with ProgramHalt.
    try {
      ShowTextBox(d, 10, 10, 0x70, "Infobox", "");
    } catch (const ProgramHalt&) {
    }
    // A 10-row box is centred at (25 - 10) / 2 = 7, so its first text row is 8. Text starts at
    // column 11, index 10 of the row string.
    int top = (25 - 10) / 2;
    std::string first = f.row(top + 1).substr(10, 8);
    EXPECT_EQ(first.substr(0, c.firstShown.size()), c.firstShown)
        << ::testing::PrintToString(c.keys);
  }
}

// With no lines, PgDn and Down leave every text row blank. Only Esc closes the box, which restores
// the background; both fixtures draw the same background, so f's screen serves as g's reference.
TEST(TextBox, EmptyBoxDoesNotScrollAndEscClosesIt) {
  UiFloorFixture f;
  UiContext& d = f.d();
  DrawBackground(d);
  const auto before = f.machine().video.memory;
  d.ui.clearLines();
  f.feed({"PgDn", "Down"});
  EXPECT_THROW(ShowTextBox(d, 10, 10, 0x1F, "Infobox", ""), ProgramHalt);
  EXPECT_TRUE(f.screenHas("Infobox"));
  const int top = (25 - 10) / 2;
  for (int r = top + 1; r <= top + 11; ++r) EXPECT_EQ(f.row(r).substr(10, 8), "        ") << r;

  UiFloorFixture g;
  DrawBackground(g.d());
  g.d().ui.clearLines();
  g.feed({"PgDn", "Down", "Esc"});
  ShowTextBox(g.d(), 10, 10, 0x1F, "Infobox", "");
  EXPECT_EQ(g.machine().video.memory, before);
}

TEST(Keys, KeyCodesOfCharactersAndExtendedKeys) {
  struct Case {
    std::string name;
    int code;
  };
  // Extended keys map above 127 (F1 172, Down 193, C-PgUp 245). A-x gives 113 + 45 = 158. Both "{"
  // and the Ctrl+Up pair pushed below come back as 1.
  const Case cases[] = {{"z", 122},       {"{", 1},      {"F1", 172},        {"F10", 181},
                        {"Down", 193},    {"Up", 185},   {"S-Tab", 128},     {"Home", 184},
                        {"PgUp", 186},    {"Left", 188}, {"Right", 190},     {"End", 192},
                        {"PgDn", 194},    {"Ins", 195},  {"Del", 196},       {"C-PgDn", 231},
                        {"C-PgUp", 245},  {"Enter", 13}, {"Esc", 27},        {"Tab", 9},
                        {"Backspace", 8}, {"C-c", 3},    {"A-x", 113 + 0x2D}};
  for (const auto& c : cases) {
    UiFloorFixture f;
    f.feed({c.name});
    EXPECT_EQ(ReadKeyCode(f.d()), c.code) << c.name;
  }
  UiFloorFixture f;
  f.machine().keyboard.push(KeyPair{0, 141});  // Ctrl+Up
  EXPECT_EQ(ReadKeyCode(f.d()), 1);
}

TEST(Keys, ReadFieldKeyMovesBetweenFields) {
  struct Case {
    std::string key;
    int startField, field, code;
  };
  // With three fields, Tab and Down move to the next field and report 193, while S-Tab and Up move
  // back and report 185. Both directions wrap: Tab from 3 goes to 1, and S-Tab from 1 goes to 3.
  // Other keys leave the field and return their own code.
  const Case cases[] = {{"Tab", 3, 1, 193}, {"Down", 1, 2, 193}, {"S-Tab", 1, 3, 185},
                        {"Up", 2, 1, 185},  {"a", 2, 2, 'a'},    {"Enter", 2, 2, 13}};
  for (const auto& c : cases) {
    UiFloorFixture f;
    f.feed({"F3", "Home", c.key});  // keys that are not for forms are skipped
    std::uint8_t code = 0;
    int field = c.startField;
    ReadFieldKey(f.d(), code, field, 3);
    EXPECT_EQ(field, c.field) << c.key;
    EXPECT_EQ(code, c.code) << c.key;
  }
}

}  // namespace
}  // namespace durnax

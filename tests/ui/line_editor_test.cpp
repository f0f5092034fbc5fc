#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include "tests/harness/floor_fixture.h"
#include "ui/cursor_attr_table.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;

// What the screen showed each time a key was typed.
class KeyMoments : public UiFloorFixture {
 public:
  struct Moment {
    bool cursorVisible;
    int cursorColumn, cursorRow;
    std::uint8_t cursorStart, cursorEnd;
    std::string row;
    std::uint8_t attrAt[81];
  };
  std::vector<Moment> moments;
  int watchRow = 5;

  void onInputWait(Machine& m) override {
    Moment now{m.video.cursorVisible(),
               m.video.cursorColumn,
               m.video.cursorRow,
               m.video.cursorStart,
               m.video.cursorEnd,
               row(watchRow),
               {}};
    for (int c = 1; c <= 80; ++c) now.attrAt[c] = m.video.attribute(c, watchRow);
    UiFloorFixture::onInputWait(m);
    if (!m.keyboard.empty()) moments.push_back(now);
  }
};

// Puts `shown` on the screen at column 10, row 5 in a field of attribute 0x1F.
void PrepareField(UiFloorFixture& f, const std::string& shown, int width) {
  for (int c = 10; c < 10 + width; ++c) {
    f.machine().video.character(c, 5) = ' ';
    f.machine().video.attribute(c, 5) = 0x1F;
  }
  PokeText(f.d(), 10, 5, shown);
}

TEST(LineEditor, EditsFromTheProposal) {
  struct Case {
    std::string initial;
    int width;
    std::vector<std::string> keys;
    std::string text;
    int outcome;
  };
  const Case cases[] = {
      {"4321", 8, {"5", "Enter"}, "5", 1},
      {"4321", 8, {"Right", "5", "Enter"}, "5321", 1},
      {"4321", 8, {"End", "5", "Enter"}, "43215", 1},
      {"4321", 8, {"Enter"}, "4321", 1},
      {"4321", 8, {"Tab"}, "", 2},
      {"4321", 8, {"Backspace", "Enter"}, "", 1},
      {"4321", 8, {"Home", "Del", "Enter"}, "321", 1},
      {"4321", 8, {"End", "Backspace", "Backspace", "Enter"}, "43", 1},
      {"4321", 8, {"End", "Del", "x", "Enter"}, "432x", 1},   // Del behind the text steps back
      {"7", 8, {"3", "Enter"}, "73", 1},                      // one character: no proposal key
      {"abcd", 4, {"Home", "Ins", "x", "Enter"}, "xabc", 1},  // insert pushes the last out
      {"abcd", 4, {"End", "x", "y", "Enter"}, "abcy", 1},     // overwrite stays at the end
      {"ab", 8, {"Home", "Left", "Left", "x", "Tab"}, "xb", 2},
      {"ab", 8, {"End", "Right", "Right", "c", "Enter"}, "abc", 1},
      {"", 8, {"Space", "Space", "a", "b", "Space", "Enter"}, "ab", 1},  // blanks trimmed
      {"", 3, {"a", "b", "c", "d", "Enter"}, "abd", 1},   // the cursor stays on the last
      {"", 8, {"a", "F1", "Up", "b", "Enter"}, "ab", 1},  // other keys ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial + " " + ::testing::PrintToString(c.keys));
    UiFloorFixture f;
    PrepareField(f, "", c.width);
    f.feed(c.keys);
    int outcome = 0;
    EXPECT_EQ(EditLine(f.d(), 10, 5, c.width, c.initial, outcome), c.text);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_FALSE(f.d().ui.editorEscaped);
    EXPECT_EQ(f.row(5).substr(9, c.width), (c.text + std::string(80, ' ')).substr(0, c.width));
  }
}

TEST(LineEditor, EscGivesBackWhatTheFieldShowedTrimmed) {
  struct Case {
    std::string initial;
    std::vector<std::string> keys;
  };
  for (const Case& c :
       {Case{"4321", {"5", "Esc"}}, Case{"", {"x", "y", "Esc"}}, Case{"99", {"Esc"}}}) {
    UiFloorFixture f;
    PrepareField(f, " old", 8);
    f.feed(c.keys);
    int outcome = 1;
    EXPECT_EQ(EditLine(f.d(), 10, 5, 8, c.initial, outcome), "old");
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(f.d().ui.editorEscaped);
    EXPECT_EQ(f.row(5).substr(9, 8), "old     ");

    // The next edit starts with the flag cleared.
    f.feed({"Enter"});
    EditLine(f.d(), 10, 5, 8, "1", outcome);
    EXPECT_FALSE(f.d().ui.editorEscaped);
  }
}

TEST(LineEditor, EmptyInitialTextProposesWhatTheFieldShows) {
  UiFloorFixture f;
  PrepareField(f, "  12 ", 8);
  f.feed({"Enter"});
  int outcome = 0;
  EXPECT_EQ(EditLine(f.d(), 10, 5, 8, "", outcome), "12");
}

TEST(LineEditor, ProposalHighlightedThenCursorShownWhileWaitingAndHiddenAfter) {
  KeyMoments f;
  PrepareField(f, "", 8);
  f.feed({"End", "5", "Enter"});
  int outcome = 0;
  EditLine(f.d(), 10, 5, 8, "4321", outcome);
  ASSERT_EQ(f.moments.size(), 3u);

  // First key: the proposal in the highlight for a blue field, the rest of the field in
  // its own attribute, no cursor.
  const auto& first = f.moments[0];
  EXPECT_EQ(first.row.substr(9, 8), "4321    ");
  EXPECT_EQ(first.attrAt[10], CursorAttribute(0x1F));
  EXPECT_EQ(first.attrAt[13], 0x2F);
  EXPECT_EQ(first.attrAt[14], 0x1F);
  EXPECT_FALSE(first.cursorVisible);

  // Further keys: normal colours, the cursor where the next character goes.
  const auto& second = f.moments[1];
  EXPECT_EQ(second.attrAt[10], 0x1F);
  EXPECT_TRUE(second.cursorVisible);
  EXPECT_EQ(second.cursorStart, 7);
  EXPECT_EQ(second.cursorEnd, 8);
  EXPECT_EQ(second.cursorColumn, 14);
  EXPECT_EQ(second.cursorRow, 5);
  EXPECT_EQ(f.moments[2].cursorColumn, 15);

  EXPECT_FALSE(f.machine().video.cursorVisible());
  EXPECT_EQ(f.machine().video.cursorStart, TextVideo::kCursorOff);
}

TEST(LineEditor, FieldAtTheLastColumnOfTheLastRowDoesNotScroll) {
  UiFloorFixture f;
  DrawBackground(f.d());
  std::string row1 = f.row(1);
  f.feed({"a", "b", "c", "d", "Enter"});
  int outcome = 0;
  EXPECT_EQ(EditLine(f.d(), 77, 25, 4, "", outcome), "abcd");
  EXPECT_EQ(f.row(25).substr(76, 4), "abcd");
  EXPECT_EQ(f.row(1), row1);
}

TEST(InputBox, FieldLiesBehindThePromptAndTheScreenComesBack) {
  UiFloorFixture f;
  DrawBackground(f.d());
  auto before = f.machine().video.memory;
  f.feed({"1", "2", "A", "Enter"});
  // Prompt of 16 characters, field of 8: the message is 26 characters from column 27; the
  // field starts at 40 + (16 - 8 + 1) div 2 = 44, on the blanks behind the prompt.
  EXPECT_EQ(InputBox(f.d(), "Start address:  ", "Memory Dump", 8), "12A");
  EXPECT_EQ(f.machine().video.memory, before);

  UiFloorFixture g;
  DrawBackground(g.d());
  g.feed({"x", "Esc"});
  EXPECT_EQ(InputBox(g.d(), "Start address:  ", "Memory Dump", 8), "");
  EXPECT_TRUE(g.d().ui.editorEscaped);
}

TEST(InputBox, FieldColumnFollowsThePromptLength) {
  struct Case {
    std::string prompt;
    int width;
    int column;  // where the first typed character lands
  };
  // A prompt shorter than the field moves it left; the division truncates towards zero.
  for (const Case& c : {Case{"Start address:  ", 8, 44}, Case{"Ab", 8, 38}, Case{"Abcd", 8, 39}}) {
    KeyMoments f;
    f.watchRow = 10;
    DrawBackground(f.d());
    f.feed({"Q", "Esc"});
    InputBox(f.d(), c.prompt, "T", c.width);
    ASSERT_EQ(f.moments.size(), 2u);
    EXPECT_EQ(f.moments[1].row[c.column - 1], 'Q') << c.prompt;
    EXPECT_EQ(f.moments[1].cursorColumn, c.column + 1) << c.prompt;
  }
}

TEST(AskText, FieldPlacement) {
  struct Case {
    std::string prompt;
    int column;
  };
  // An odd-length prompt: the field covers its last character (the blank behind it);
  // an even-length one: the field starts right behind it.
  for (const Case& c : {Case{"Access code: ", 38}, Case{"Find: ", 35}}) {
    KeyMoments f;
    f.watchRow = 15;
    DrawBackground(f.d());
    auto before = f.machine().video.memory;
    f.feed({"k", "e", "y", "Enter"});
    EXPECT_EQ(AskText(f.d(), c.prompt), "key");
    ASSERT_EQ(f.moments.size(), 4u);
    const auto& last = f.moments[3];
    EXPECT_EQ(last.row.substr(c.column - 1, 3), "key") << c.prompt;
    const int promptStart = 40 - static_cast<int>(c.prompt.size() + 16) / 2;
    EXPECT_EQ(last.row.substr(promptStart - 1, c.prompt.size() - 1),
              c.prompt.substr(0, c.prompt.size() - 1));
    EXPECT_EQ(f.machine().video.memory, before);
  }
}

}  // namespace
}  // namespace durnax

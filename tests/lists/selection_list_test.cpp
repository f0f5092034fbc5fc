#include "lists/selection_list.h"

#include <gtest/gtest.h>

#include "lists/list_marks.h"
#include "lists/search_selection_list.h"
#include "tests/harness/floor_fixture.h"
#include "tests/lists/list_test_lines.h"
#include "ui/cursor_attr_table.h"
#include "ui/screen.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;

using testing::Geometry;
const std::string E = testing::kEditMark, P = testing::kPickMark, K = testing::kKeyMark,
                  H = testing::kHighlightMark;
std::string Pick(const std::string& s) {
  return P + s + P;
}

// A fixture that plays the link's recovery, as the program installs it over the screens, and
// can bring the link back after a while; it notes the screen at each key.
class ListFixture : public UiFloorFixture {
 public:
  bool linkDown = false;
  Micros linkBackAt = -1;
  std::vector<std::array<std::uint8_t, TextVideo::kBytes>> screens;

  ListFixture() {
    d().idle.recoveryPending = [this] { return linkDown; };
  }

  void onInputWait(Machine& m) override {
    if (linkBackAt >= 0 && m.clock.now() >= linkBackAt) linkDown = false;
    auto before = m.video.memory;
    UiFloorFixture::onInputWait(m);
    if (!m.keyboard.empty()) screens.push_back(before);
  }

  ListItems lines(const std::vector<std::string>& texts) {
    return testing::LinesInBuffer(d(), texts);
  }
};

struct Outcome {
  bool ended = false;
  std::string text;
  ListState state;
};

Outcome RunKeys(ListFixture& f, ListItems items, ListState state,
                const std::vector<std::string>& keys) {
  f.feed(keys);
  Outcome o;
  SelectionList list(f.d(), items);
  try {
    o.text = list.Run(state);
    o.ended = true;
  } catch (const ProgramHalt&) {
  }
  o.state = state;
  return o;
}

const std::vector<std::string> kLines = {
    "Title line",                                               // 0: no field
    " " + Pick("aaa") + " " + Pick("bbb"),                      // 1
    "no fields",                                                // 2
    " " + Pick("ccc"),                                          // 3
    " " + Pick("ee") + " " + E + "dd" + E + " " + K + "k" + K,  // 4: pick, edit, key
    "   ",                                                      // 5: no field
};

TEST(SelectionList, EndsAtOnceWithoutFields) {
  for (int last : {-1, 0, 2}) {
    ListFixture f;
    ListItems items = f.lines({"no field", "none", "nothing"});
    ListState s = Geometry(last);
    s.result = 3;
    Outcome o = RunKeys(f, items, s, {});
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.state.result, 0);
    EXPECT_EQ(o.text, "");
  }
  // The fields must lie from cur on.
  ListFixture f;
  ListState s = Geometry(5);
  s.cur = 5;
  Outcome o = RunKeys(f, f.lines(kLines), s, {});
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.state.result, 0);
}

TEST(SelectionList, KeysMoveTheCursorAndEndTheRun) {
  struct Case {
    std::vector<std::string> keys;
    int result;
    std::string text;
    int cur, field, top;
  };
  const Case cases[] = {
      {{"Enter"}, 1, "aaa", 1, 1, 0},        // starts on the first line with fields
      {{"Up", "Enter"}, 1, "aaa", 1, 1, 0},  // Up on the first: stays
      {{"Right", "Enter"}, 1, "bbb", 1, 2, 0},
      {{"Tab", "Enter"}, 1, "bbb", 1, 2, 0},
      {{"End", "Home", "Enter"}, 1, "aaa", 1, 1, 0},
      {{"Right", "Right", "Enter"}, 1, "ccc", 3, 1, 1},  // to field 1 of the next line
      {{"Down", "Left", "Enter"}, 1, "bbb", 1, 2, 1},    // to the last field of the previous
      {{"Down", "S-Tab", "Enter"}, 1, "bbb", 1, 2, 1},
      {{"Down", "Down", "Down", "Enter"}, 1, "ee", 4, 1, 2},  // Down on the last: stays
      {{"PgDn", "Enter"}, 1, "ccc", 3, 1, 1},
      {{"PgDn", "PgDn", "Enter"}, 1, "ee", 4, 1, 2},     // PgDn near the end: last with fields
      {{"C-PgDn", "PgUp", "Enter"}, 1, "aaa", 1, 1, 1},  // PgUp near the start: first
      {{"C-PgDn", "End", "Enter"}, 1, "k", 4, 3, 2},
      {{"C-PgDn", "C-PgUp", "Enter"}, 1, "aaa", 1, 1, 0},
      {{"z", "Enter"}, 1, "aaa", 1, 1, 0},             // a character on a pick field: ignored
      {{"C-PgDn", "End", "z"}, 1, "z", 4, 3, 2},       // on a key field: returned at once
      {{"C-PgDn", "Right", "Enter"}, 1, "", 4, 2, 2},  // Enter on an edit field: no text
      {{"C-PgDn", "Right", "7", "Enter"}, 1, "7", 4, 2, 2},
      {{"C-PgDn", "Right", "Right", "x", "Enter"}, 1, "xd", 4, 2, 2},  // edit what it shows
      {{"C-PgDn", "Right", "7", "Esc", "Esc"}, 0, "", 4, 2, 2},   // edit cancelled, list goes on
      {{"C-PgDn", "Right", "7", "Tab", "Tab"}, 2, "7", 4, 3, 2},  // edit left with Tab
      {{"Esc"}, 0, "", 1, 1, 0},
      {{"F1"}, 3, "\xAC", 1, 1, 0},
      {{"F10"}, 3, "\xB5", 1, 1, 0},
      {{"A-x"}, 3, std::string(1, static_cast<char>(113 + 45)), 1, 1, 0},
      {{"C-a"}, 7, "", 1, 1, 0},  // Ctrl+A: the preset result stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    ListFixture f;
    ListState s = Geometry(5);
    s.result = 7;
    Outcome o = RunKeys(f, f.lines(kLines), s, c.keys);
    ASSERT_TRUE(o.ended);
    EXPECT_EQ(o.state.result, c.result);
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(o.state.cur, c.cur);
    EXPECT_EQ(o.state.field, c.field);
    EXPECT_EQ(o.state.top, c.top);
  }
}

TEST(SelectionList, CharacterAbove122EndsWithThePresetResult) {
  ListFixture f;
  f.machine().keyboard.push(KeyPair{200, 0});
  ListState s = Geometry(5);
  s.result = 2;
  Outcome o = RunKeys(f, f.lines(kLines), s, {});
  ASSERT_TRUE(o.ended);
  EXPECT_EQ(o.state.result, 2);
}

TEST(SelectionList, RowsAndCursorOnTheTextScreen) {
  ListFixture f;
  ListItems items =
      f.lines({"ab~cd~" + P + "xy" + P + H + "hi" + H + " " + P + "zz" + P, "next" + Pick("q")});
  ListState s = Geometry(1, 3);
  Outcome o = RunKeys(f, items, s, {"Right", "Esc"});
  ASSERT_EQ(f.screens.size(), 2u);
  const auto& v = f.machine().video;
  // Without cursor: marks take no column, fields in fieldAttr, accents in attr + 4, the
  // row cleared in attr up to column x + width, rows below the last item blank.
  EXPECT_EQ(f.row(5).substr(2, 12), "abcdxyhi zz ");
  EXPECT_EQ(v.attribute(3, 5), 0x30);
  EXPECT_EQ(v.attribute(5, 5), 0x34);
  EXPECT_EQ(v.attribute(7, 5), 0x1F);
  EXPECT_EQ(v.attribute(9, 5), 0x30);
  EXPECT_EQ(v.attribute(43, 5), 0x30);
  EXPECT_EQ(f.row(7).substr(2, 41), std::string(41, ' '));
  EXPECT_EQ(v.attribute(43, 8), 0x30);

  auto attr = [](const std::array<std::uint8_t, TextVideo::kBytes>& m, int c, int r) {
    return m[TextVideo::offset(c, r) + 1];
  };
  // Waiting for the first key: field 1 in the cursor attribute, the highlight region in
  // yellow on blue; the characters are unchanged.
  EXPECT_EQ(attr(f.screens[0], 7, 5), CursorAttribute(0x1F));
  EXPECT_EQ(attr(f.screens[0], 8, 5), 0x2F);
  EXPECT_EQ(attr(f.screens[0], 9, 5), 0x1E);
  EXPECT_EQ(attr(f.screens[0], 11, 5), 0x30);
  EXPECT_EQ(attr(f.screens[0], 12, 5), 0x1F);
  // After Right: field 2.
  EXPECT_EQ(attr(f.screens[1], 7, 5), 0x1F);
  EXPECT_EQ(attr(f.screens[1], 12, 5), 0x2F);
  EXPECT_EQ(attr(f.screens[1], 13, 5), 0x2F);
}

TEST(SelectionList, ScrollingShowsTheRowsAroundTheCursor) {
  ListFixture f;
  std::vector<std::string> texts;
  for (int i = 0; i < 20; ++i) texts.push_back(Pick("item" + std::to_string(i)));
  ListItems items = f.lines(texts);
  ListState s = Geometry(19, 4);
  Outcome o = RunKeys(f, items, s, {"Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
  EXPECT_EQ(o.text, "item6");
  EXPECT_EQ(o.state.top, 2);
  EXPECT_EQ(f.row(5).substr(2, 5), "item2");
  EXPECT_EQ(f.row(9).substr(2, 5), "item6");

  o = RunKeys(f, items, o.state, {"C-PgDn", "Enter"});
  EXPECT_EQ(o.text, "item19");
  EXPECT_EQ(o.state.top, 15);
  EXPECT_EQ(f.row(9).substr(2, 6), "item19");
}

TEST(SelectionList, CtrlPgUpKeepsAFirstFieldBelowTheFirstPageInView) {
  ListFixture f;
  std::vector<std::string> texts(10, "heading");
  texts.push_back(Pick("first"));
  texts.push_back(Pick("second"));
  ListState s = Geometry(11, 3);
  s.cur = 11;
  s.top = 8;
  Outcome o = RunKeys(f, f.lines(texts), s, {"C-PgUp", "Enter"});
  EXPECT_EQ(o.text, "first");
  EXPECT_EQ(o.state.cur, 10);
  EXPECT_EQ(o.state.top, 7);
}

TEST(SelectionList, OnlyChangedRowsAreRedrawn) {
  ListFixture f;
  ListItems items = f.lines({Pick("one"), Pick("two"), Pick("three")});
  ListState s = Geometry(2);
  f.feed({"Esc", "Esc", "Esc"});
  SelectionList list(f.d(), items);
  list.Run(s);
  auto& v = f.machine().video;
  v.character(4, 6) = '#';  // row of "two"
  v.character(4, 7) = '#';  // row of "three"
  f.d().ui.setLine(2, Pick("THREE"));
  list.Run(s);
  EXPECT_EQ(f.row(6).substr(2, 3), "t#o");
  EXPECT_EQ(f.row(7).substr(2, 5), "THREE");
  list.ResetRowCache();
  list.Run(s);
  EXPECT_EQ(f.row(6).substr(2, 3), "two");
}

TEST(SelectionList, FindAsksAndFindsTheNextMatchWrapping) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
    int top;
  };
  const std::vector<std::string> texts = {Pick("foo x"), Pick("bar"),  Pick("Foo y"), Pick("baz"),
                                          Pick("qux"),   Pick("quux"), Pick("corge")};
  const Case cases[] = {
      {{"A-f", "f", "o", "o", "Enter", "Enter"}, "Foo y", 1},             // after the current line
      {{"A-n", "f", "o", "o", "Enter", "Enter"}, "Foo y", 1},             // Alt+N without text asks
      {{"A-f", "f", "o", "o", "Enter", "A-n", "Enter"}, "foo x", 0},      // wraps to the start
      {{"A-f", "b", "a", "z", "Enter", "A-n", "Enter"}, "baz", 2},        // only match: centred
      {{"Down", "A-f", "n", "o", "n", "e", "Enter", "Enter"}, "bar", 0},  // nothing: stays
      {{"Down", "A-f", "Esc", "Enter"}, "bar", 0},                        // no text: stays
      {{"C-PgDn", "A-f", "q", "u", "Enter", "Enter"}, "qux", 3},          // last: searches from 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    ListFixture f;
    DrawBackground(f.d());
    Outcome o = RunKeys(f, f.lines(texts), Geometry(6), c.keys);
    ASSERT_TRUE(o.ended);
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(o.state.top, c.top);
  }
}

TEST(SelectionList, EndsWithLinkBackWhenTheLinkRecovers) {
  ListFixture f;
  f.linkDown = true;
  f.linkBackAt = f.machine().clock.now() + Millis(500);
  ListState s = Geometry(5);
  Outcome o = RunKeys(f, f.lines(kLines), s, {"wait:2000", "Enter"});
  ASSERT_TRUE(o.ended);
  EXPECT_EQ(o.state.result, 4);
  EXPECT_EQ(o.text, "");
}

TEST(ListMarks, FieldCountsAndPlaces) {
  const std::string line = "a" + E + "bc" + E + "~d~" + P + H + "ef" + H + P + K + "g";
  EXPECT_EQ(FieldCount(line), 3);
  EXPECT_EQ(FieldCount(line, 1), 0);
  EXPECT_EQ(FieldCount(line, 2), 1);
  EXPECT_EQ(FieldCount(line, 5), 1);
  struct Case {
    int field;
    bool found;
    int column, width;
    std::uint8_t type;
  };
  for (const Case& c :
       {Case{1, true, 1, 2, 0x9C}, Case{2, true, 4, 2, 0x9D}, Case{3, true, 6, 1, 0x9E},
        Case{4, false, 0, 0, 0}, Case{0, false, 0, 0, 0}}) {
    FieldPlace p = LocateField(line, c.field);
    EXPECT_EQ(p.found, c.found) << c.field;
    EXPECT_EQ(p.column, c.column) << c.field;
    EXPECT_EQ(p.width, c.width) << c.field;
    EXPECT_EQ(p.type, c.type) << c.field;
  }
}

// The search list: search line three rows above the list at column x + 1.
Outcome RunSearchKeys(ListFixture& f, const std::string& initial,
                      const std::vector<std::string>& keys) {
  ListItems items = f.lines({Pick("Motor speed"), Pick("Capacity pause"), Pick("Parameter"),
                             Pick("Speed pa"), " plain", Pick("zeta")});
  ListState state = Geometry(5, 3);
  state.y = 8;
  state.width = 20;
  f.feed(keys);
  Outcome o;
  o.text = initial;
  SearchSelectionList list(f.d(), items);
  try {
    list.RunSearch(state, o.text);
    o.ended = true;
  } catch (const ProgramHalt&) {
  }
  o.state = state;
  return o;
}

TEST(SearchList, TypingFollowsWordStartsInEitherCase) {
  struct Case {
    std::string initial;
    std::vector<std::string> keys;
    int result;
    std::string text;
    int cur;
  };
  const Case cases[] = {
      // "pa" inside "Capacity" does not count, at the start of "pause" it does.
      {"", {"p", "a", "Enter"}, 1, "pa", 1},
      {"", {"P", "A", "R", "Enter"}, 1, "PAR", 2},  // right behind the field mark
      {"", {"q", "q", "Enter"}, 5, "qq", 0},        // no match: cursor stays, Enter gives 5
      {"", {"z", "z", "Enter"}, 5, "zz", 5},        // "z" matched, "zz" does not: stays
      {"spe", {"Enter"}, 1, "SPE", 0},  // the initial text places the cursor, upper-cased
      {"", {"p", "a", "Tab", "Down", "Enter"}, 1, "Parameter", 2},
      {"", {"Tab", "Esc"}, 0, "", 0},
      {"", {"s", "Esc"}, 0, "", 0},  // Esc in the search line: what it showed before
      {"", {"Tab", "Down", "Tab", "Enter"}, 1, "Capacity pause", 1},
      {"", {"Tab", "F2"}, 3, "\xAD", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial + " " + ::testing::PrintToString(c.keys));
    ListFixture f;
    Outcome o = RunSearchKeys(f, c.initial, c.keys);
    ASSERT_TRUE(o.ended);
    EXPECT_EQ(o.state.result, c.result);
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(o.state.cur, c.cur);
  }
}

TEST(SearchList, SearchLineShowsTheFieldWhileTheListHasTheKeys) {
  ListFixture f;
  Outcome o = RunSearchKeys(f, "", {"Tab", "Down", "Esc"});
  ASSERT_EQ(f.screens.size(), 3u);
  auto rowOf = [](const std::array<std::uint8_t, TextVideo::kBytes>& m, int r) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += static_cast<char>(m[TextVideo::offset(c, r)]);
    return s;
  };
  EXPECT_EQ(rowOf(f.screens[2], 5).substr(3, 14), "Capacity pause");
}

TEST(WordStartMatch, OnlyAtTheStartOfAWordOrField) {
  EXPECT_EQ(WordStartMatch("CAPACITY PAUSE", "PA"), 9u);
  EXPECT_EQ(WordStartMatch("PARAM", "PA"), std::string::npos);  // position 1 never matches
  EXPECT_EQ(WordStartMatch(P + "PARAM", "PA"), 1u);
  EXPECT_EQ(WordStartMatch(E + "PARAM", "PA"), 1u);
  EXPECT_EQ(WordStartMatch(K + "PARAM", "PA"), std::string::npos);
  EXPECT_EQ(WordStartMatch("A B", " "), std::string::npos);
  EXPECT_EQ(WordStartMatch("A B", ""), std::string::npos);
}

}  // namespace
}  // namespace durnax

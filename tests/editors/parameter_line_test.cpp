/*
 * Tests the parameter editor's text line, its visibility and lock rules, and its value entry. Each
 * test fills a Configuration through TablesWith and runs a table of cases, tagging each failure
 * with the case's description. Expected lines are written with the readable marks that Marked
 * swaps for the display bytes. The heading test checks that the stored heading and blank rows put
 * their frame bars in the columns of a real value line.
 */
#include "editors/parameter_line.h"

#include <gtest/gtest.h>

#include "config/configuration.h"
#include "editors/parameter_entry.h"

namespace durnax {
namespace {

// A readable line: # is the highlight mark, $ the edit field mark, | the frame bar.
std::string Marked(std::string_view text) {
  // Only the three marks are replaced, so any other character of the expected text stands for
  // itself in the output.
  std::string s;
  for (char ch : text) {
    if (ch == '#')
      s += '\x9B';
    else if (ch == '$')
      s += '\x9C';
    else if (ch == '|')
      s += '\xB3';
    else
      s += ch;
  }
  return s;
}

// Fills one parameter at `number` and the format at slot 7. It leaves every other table entry at
// its default, so each case depends only on these arguments.
Configuration TablesWith(int number, const std::string& name, std::uint8_t access,
                         std::uint16_t value, std::int16_t valueType, double factor,
                         std::int16_t decimals, const std::string& unit) {
  Configuration c;
  ParameterDef& p = c.parameterDefs[number];
  p.name = name;
  p.accessLevel = access;
  p.value = value;
  p.valueRead = true;
  // Every parameter made here shares format slot 7, so one format per case is enough.
  p.formatIndex = 7;
  FormatDef& f = c.formatDefs[7];
  f.valueType = valueType;
  f.factor = Real6::FromDouble(factor);
  f.decimals = decimals;
  f.unit = unit;
  // At user level 2 an access level of 1 shows as locked with the '*' flag, while 2 and 3 stay
  // editable. The visibility test below pins these cases.
  c.userLevel = 2;
  return c;
}

struct LineCase {
  const char* what;
  Configuration tables;
  int number;
  const char* expected;
};

// Each line is 86 bytes: 72 shown columns plus 14 mark bytes, two around each of the seven fields.
// Worked example: 125 times factor 0.1 with 1 decimal is "12.5"; 125 is 007D in hex, and its high
// and low bytes are 00000000 and 01111101. 0xFCE0 read as signed is -800, which is -80.0 in
// physical form.
TEST(ParameterLine, LayoutByteForByte) {
  const LineCase cases[] = {
      {"signed with unit", TablesWith(3, "SPD_LIMIT_SLOW", 2, 125, 0, 0.1, 1, "km/h"), 3,
       "#   3#|# SPD_LIMIT_SLOW  #|$    12.5$  km/h  |$   125$ | $007D$ |$00000000$|$01111101$"},
      {"locked, unsigned, unit cut at 6", TablesWith(600, "CAL", 1, 0xFFFF, 1, 1, 0, "longunit"),
       600,
       "# 600#|#*CAL             #|$   65535$  longun|$ 65535$ | $FFFF$ |$11111111$|$11111111$"},
      {"no number: -1 in both decimal forms", TablesWith(12, "BITS", 3, 0x8001, 2, 1, 1, "bits"),
       12,
       "#  12#|# BITS            #|$    -1.0$  bits  |$    -1$ | $8001$ |$10000000$|$00000001$"},
      {"negative", TablesWith(28, "CUR_LIMIT_REGEN", 2, 0xFCE0, 0, 0.1, 1, "A"), 28,
       "#  28#|# CUR_LIMIT_REGEN #|$   -80.0$  A     |$  -800$ | $FCE0$ |$11111100$|$11100000$"},
      {"physical value cut at 8", TablesWith(7, "BIG", 2, 32767, 0, 1000, 2, ""), 7,
       "#   7#|# BIG             #|$32767000$        |$ 32767$ | $7FFF$ |$01111111$|$11111111$"},
      {"flag and name cut to 16", TablesWith(9, "ABCDEFGHIJKLMNOP", 1, 0, 1, 1, 0, "ms"), 9,
       "#   9#|#*ABCDEFGHIJKLMNO #|$       0$  ms    |$     0$ | $0000$ |$00000000$|$00000000$"},
  };
  for (const LineCase& c : cases) {
    const std::string line = FormatParameterLine(c.tables, c.number);
    // The length is checked on its own, so a padding error shows as a size mismatch and not only
    // as a long string difference.
    EXPECT_EQ(line.size(), 86u) << c.what;
    EXPECT_EQ(line, Marked(c.expected)) << c.what;
  }
}

// A value the converter has not sent (from a file, or none yet) has a mark behind its
// physical value, in the column between value and unit.
TEST(ParameterLine, AValueNotReadFromTheConverterIsMarked) {
  const LineCase cases[] = {
      {"with unit", TablesWith(3, "SPD_LIMIT_SLOW", 2, 125, 0, 0.1, 1, "km/h"), 3,
       "#   3#|# SPD_LIMIT_SLOW  #|$    12.5$? km/h  |$   125$ | $007D$ |$00000000$|$01111101$"},
      {"physical value cut at 8", TablesWith(7, "BIG", 2, 32767, 0, 1000, 2, ""), 7,
       "#   7#|# BIG             #|$32767000$?       |$ 32767$ | $7FFF$ |$01111111$|$11111111$"},
  };
  // The case is taken by value so its tables can be changed; the shared array stays const.
  for (LineCase c : cases) {
    // Clearing valueRead puts '?' in the column right after the physical value, even when that
    // value fills all 8 of its columns.
    c.tables.parameterDefs[c.number].valueRead = false;
    EXPECT_EQ(FormatParameterLine(c.tables, c.number), Marked(c.expected)) << c.what;
  }
}

TEST(ParameterLine, HeadingsAndBlankRowLineUpWithTheValues) {
  // 72 columns each, with the frame bars in the columns of the value lines.
  const std::string line = Marked(
      "#   3#|# SPD_LIMIT_SLOW  #|$    12.5$  km/h  |$   125$ | $007D$ |$00000000$|$01111101$");
  std::string shown;
  // Only the two field marks are dropped; the bar byte stays, so its positions can be compared.
  for (char ch : line)
    if (ch != '\x9B' && ch != '\x9C') shown += ch;
  // The row checks below index both strings with the same i, so the lengths must match before the
  // loop runs.
  ASSERT_EQ(shown.size(), 72u);
  for (std::string_view row : {kBlankParameterRow, kParameterHeading1, kParameterHeading2}) {
    ASSERT_EQ(row.size(), 72u) << row;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The first heading spans the two converter values and the two bytes.
      if (row == kParameterHeading1 && (i + 1 == 48 || i + 1 == 64)) continue;
      // Compares in both directions, so a missing bar or an extra bar in a row both fail.
      EXPECT_EQ(shown[i] == '\xB3', row[i] == '\xB3') << row << " column " << i + 1;
    }
  }
}

TEST(ParameterLine, VisibilityAndLocksByUserLevel) {
  struct Case {
    int userLevel, accessLevel;
    bool listed, locked;
  };
  // In these cases a parameter is locked exactly when its access level is below the user level. It
  // is hidden only at user level 2 with access 0.
  const Case cases[] = {
      {2, 0, false, true}, {2, 1, true, true},  {2, 2, true, false}, {2, 3, true, false},
      {1, 0, true, true},  {1, 1, true, false}, {0, 0, true, false},
  };
  for (const Case& c : cases) {
    Configuration t;
    t.userLevel = static_cast<std::uint8_t>(c.userLevel);
    // A one-character name is enough to make slot 5 count as a parameter.
    t.parameterDefs[5].name.assign(1, 'P');
    t.parameterDefs[5].accessLevel = static_cast<std::uint8_t>(c.accessLevel);
    EXPECT_EQ(ParameterListed(t, 5), c.listed) << c.userLevel << "/" << c.accessLevel;
    EXPECT_EQ(ParameterLocked(t, 5), c.locked) << c.userLevel << "/" << c.accessLevel;
  }
  Configuration t;
  t.userLevel = 0;
  EXPECT_FALSE(ParameterListed(t, 6));  // no name: no parameter
  // Number 601 is not listed even at user level 0, the level that showed every named parameter
  // above.
  EXPECT_FALSE(ParameterListed(t, 601));
}

TEST(ParameterEntry, EachFormRejectsWhatDoesNotFit) {
  using namespace parameter_field;
  struct Case {
    std::int16_t valueType;
    double factor;
    std::uint16_t current;
    int field;
    const char* text;
    std::optional<std::uint16_t> expected;
  };
  // An empty optional means the text is refused and no value results.
  const std::optional<std::uint16_t> none;
  // Worked example: with factor 0.5, "1.25" gives 2.5 counts, which rounds to 3. "-1.25" gives -3,
  // stored as 0xFFFD. With factor 0.1, "3276.8" gives 32768, which is past the signed range, so it
  // is refused.
  const Case cases[] = {
      // Decimal converter value.
      {1, 1, 7, kDecimal, "65535", 65535},
      {1, 1, 7, kDecimal, "65536", none},
      {1, 1, 7, kDecimal, "-1", none},
      {1, 1, 7, kDecimal, "12x", none},
      {0, 1, 7, kDecimal, "-32768", 0x8000},
      {0, 1, 7, kDecimal, "32768", none},
      {2, 1, 7, kDecimal, "1", none},
      // Physical value: rounded to the nearest count, checked against the format.
      {1, 1, 7, kPhysical, "65536", none},
      {1, 1, 7, kPhysical, "65535", 65535},
      {1, 1, 7, kPhysical, " 1e3 ", 1000},
      {0, 0.5, 7, kPhysical, "1.25", 3},
      {0, 0.5, 7, kPhysical, "-1.25", 0xFFFD},
      {0, 0.1, 7, kPhysical, "3276.8", none},
      // x / 0.1 in the real type: exactly 12.5, -12.5 and 32767.5, rounded away from zero.
      {0, 0.1, 7, kPhysical, "1.25", 13},
      {0, 0.1, 7, kPhysical, "-1.25", 0xFFF3},
      {0, 0.1, 7, kPhysical, "3276.75", none},
      {0, 1, 7, kPhysical, "abc", none},
      {2, 1, 7, kPhysical, "1", none},
      // Hexadecimal, whatever the format.
      {2, 1, 7, kHex, "1a2B", 0x1A2B},
      {1, 1, 7, kHex, "12345", none},
      {1, 1, 7, kHex, "12G", none},
      // Bytes in binary: the other byte stays.
      {1, 1, 0x00FF, kHighByte, "1", 0x01FF},
      {1, 1, 0x1234, kHighByte, "11111111", 0xFF34},
      {1, 1, 0x0000, kLowByte, "1", 0x0001},
      {1, 1, 0xAB00, kLowByte, "101", 0xAB05},
      {1, 1, 0x0000, kLowByte, "102", none},
      {1, 1, 0x0000, kLowByte, "111111111", none},
  };
  for (const Case& c : cases) {
    // Decimals 0 and an empty unit keep the display out of the way; only type, factor and the
    // current value vary.
    Configuration t = TablesWith(4, "P", 2, c.current, c.valueType, c.factor, 0, "");
    EXPECT_EQ(EnteredParameterValue(t, 4, c.field, c.text), c.expected)
        << "field " << c.field << " text \"" << c.text << "\" type " << c.valueType;
  }
}

}  // namespace
}  // namespace durnax

#include "editors/display_line.h"

#include <gtest/gtest.h>

#include "lists/list_marks.h"

namespace durnax {
namespace {

// The text of field n as the screen shows it.
std::string FieldText(const std::string& line, int n) {
  const FieldPlace p = LocateField(line, n);
  EXPECT_TRUE(p.found) << n;
  return ShownCharacters(line).substr(static_cast<std::size_t>(p.column),
                                      static_cast<std::size_t>(p.width));
}

TEST(DisplayLine, ColumnsFieldsAndFlags) {
  Configuration c;
  c.formatDefs[2].factor = Real6::FromDouble(0.1);
  c.formatDefs[2].offset = Real6::FromDouble(-80);
  VariableDef& v = c.variableDefs[14];
  v.name = "T_MOTOR";
  v.formatIndex = 2;
  v.scaleMin = Real6::FromDouble(-20);
  v.scaleMax = Real6::FromDouble(2.5);
  v.scaleStep = Real6::FromDouble(0.5);
  v.instrA = 1;
  v.instrB = 1;
  const std::string line = FormatDisplayLine(c, 14);
  ASSERT_EQ(line.size(), 89u);
  EXPECT_EQ(ShownCharacters(line),
            "  14\xB3T_MOTOR         \xB3      10\xB3   -80\xB3    -20\xB3"
            "2.50000\xB3"
            "0.5000\xB3*\xB3 \xB3*\xB3 "
            "   ");
  EXPECT_EQ(ShownColumns(line), 71);
  ASSERT_EQ(FieldCount(line), 7);
  const std::uint8_t types[] = {list_mark::kEditField, list_mark::kEditField, list_mark::kEditField,
                                list_mark::kPickField, list_mark::kPickField, list_mark::kPickField,
                                list_mark::kPickField};
  const int columns[] = {38, 46, 54, 61, 63, 65, 68};  // from 0
  for (int n = 1; n <= 7; ++n) {
    const FieldPlace p = LocateField(line, n);
    EXPECT_EQ(p.type, types[n - 1]) << n;
    EXPECT_EQ(p.column, columns[n - 1]) << n;
  }
  EXPECT_EQ(FieldText(line, 2), "2.50000");
  EXPECT_EQ(FieldText(line, 7), " ");
  EXPECT_EQ(DisplayLineVariable(line), 14);
}

TEST(DisplayLine, OversizedValuesAndNamesKeepTheLayout) {
  Configuration c;
  c.formatDefs[3].factor = Real6(0);  // a broken format: 1 / 0
  VariableDef& v = c.variableDefs[223];
  v.name = "A_NAME_LONGER_THAN_16";
  v.formatIndex = 3;
  v.scaleMax = Real6::FromDouble(1e30);
  v.sendFast = 1;
  const std::string line = FormatDisplayLine(c, 223);
  EXPECT_EQ(line.size(), 89u);
  EXPECT_EQ(ShownColumns(line), 71);
  EXPECT_EQ(FieldCount(line), 7);
  EXPECT_EQ(ShownCharacters(line).substr(5, 16), "A_NAME_LONGER_TH");
  EXPECT_EQ(FieldText(line, 7), "*");
  EXPECT_EQ(DisplayLineVariable(line), 223);
}

// Scales and formats come from files and from the converter with any number of digits: a
// field never shows a value that reads as another number.
TEST(DisplayLine, ValuesWiderThanTheirFieldKeepTheirMagnitude) {
  struct Case {
    double min, max, step, factor, offset;
    const char *minText, *maxText, *stepText, *factorText, *offsetText;
  } const cases[] = {
      {-1234567, 12345678, 1000000, 0.0001, -1234567,  //
       "-1.23E6", "1.235E7", "1.00E6", "   10000", "-1.2E6"},
      // Rounded to the whole number that fits, or to fewer digits in exponent form.
      {-999999.7, 9999999.5, 999999.6, 1e-9, 1e9,  //
       "-1.00E6", "9999999", "1.00E6", " 1.000E9", "1.00E9"},
      // What fits stays as it was.
      {-123456, 1234567, 999999, 0.1, -80,  //
       "-123456", "1234567", "999999", "      10", "   -80"},
  };
  for (const Case& k : cases) {
    Configuration c;
    c.formatDefs[2].factor = Real6::FromDouble(k.factor);
    c.formatDefs[2].offset = Real6::FromDouble(k.offset);
    VariableDef& v = c.variableDefs[7];
    v.name = "BIG";
    v.formatIndex = 2;
    v.scaleMin = Real6::FromDouble(k.min);
    v.scaleMax = Real6::FromDouble(k.max);
    v.scaleStep = Real6::FromDouble(k.step);
    const std::string line = FormatDisplayLine(c, 7);
    ASSERT_EQ(ShownColumns(line), 71);
    const std::string shown = ShownCharacters(line);
    EXPECT_EQ(FieldText(line, 1), k.minText) << k.min;
    EXPECT_EQ(FieldText(line, 2), k.maxText) << k.max;
    EXPECT_EQ(FieldText(line, 3), k.stepText) << k.step;
    EXPECT_EQ(shown.substr(22, 8), k.factorText) << k.factor;
    EXPECT_EQ(shown.substr(31, 6), k.offsetText) << k.offset;
  }
}

// A name holding the list's mark bytes (from a damaged file or a converter) opens no field
// of its own: the fields stay where they are and edit what they show.
TEST(DisplayLine, MarkBytesInANameAreShownAsQuestionMarks) {
  Configuration c;
  c.variableDefs[5].name = "A~B\x9C\x9D\x9E\x9B";
  const std::string line = FormatDisplayLine(c, 5);
  EXPECT_EQ(ShownColumns(line), 71);
  EXPECT_EQ(FieldCount(line), 7);
  EXPECT_EQ(ShownCharacters(line).substr(5, 7), "A?B????");
  EXPECT_EQ(LocateField(line, 1).column, 38);
}

TEST(DisplayLine, HeadingsAndTheBlankRowShareTheSeparators) {
  EXPECT_EQ(kDisplayHeading1.size(), 71u);
  EXPECT_EQ(kDisplayHeading2.size(), 71u);
  EXPECT_EQ(kBlankDisplayRow.size(), 71u);
  const std::string shown = ShownCharacters(FormatDisplayLine(Configuration{}, 1));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const bool bar = shown[i] == '\xB3';
    EXPECT_EQ(kBlankDisplayRow[i] == '\xB3', bar) << i;
    if (i < 61) {
      EXPECT_EQ(kDisplayHeading1[i] == '\xB3', bar) << i;
    }
  }
  EXPECT_EQ(FieldCount(kBlankDisplayRow), 0);
  EXPECT_EQ(DisplayLineVariable(kBlankDisplayRow), -1);
}

}  // namespace
}  // namespace durnax

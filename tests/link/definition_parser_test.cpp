/*
 * Tests how '#'-numbered definition text fills the variable, parameter and format tables, and also
 * the error texts, the error-code lookup and the decimal parsers. The fixture's parse() names the
 * table in the link state before parsing. formats() wraps that step between a reset of the format
 * table and the application of its defaults.
 */
#include "link/definition_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "config/configuration.h"
#include "link/link_state.h"
#include "platform/real6/decimal_text.h"

namespace durnax {
namespace {

class DefinitionParser : public ::testing::Test {
 protected:
  DefinitionParser() { InitConfiguration(c); }
  // ParseDefinitions takes the table from l.definitionTable, so that field must be set before each
  // call.
  void parse(int table, const std::string& text) {
    l.definitionTable = static_cast<std::int16_t>(table);
    ParseDefinitions(c, l, text);
  }
  // The reset keeps an earlier case from carrying over, since the loops below reuse entries 4 and
  // 3. The defaults are applied after the parse, so they follow the factor just read.
  void formats(const std::string& text) {
    ResetFormatDefs(c);
    parse(kFormatTable, text);
    ApplyFormatDefaults(c);
  }
  double real(const Real6& r) { return r.toDouble(); }
  Configuration c;
  LinkState l;
};

TEST_F(DefinitionParser, FormatWithFactorKeepsTheTemplateDefaultsWhenNoRowApplies) {
  formats("#3^km/h!0*0.1&0");
  const FormatDef& f = c.formatDefs[3];
  EXPECT_EQ(f.unit, "km/h");
  EXPECT_EQ(f.valueType, 0);
  EXPECT_NEAR(real(f.factor), 0.1, 1e-12);
  EXPECT_EQ(real(f.offset), 0.0);
  EXPECT_EQ(real(f.defaultScaleMax), 400.0);
  EXPECT_EQ(f.decimals, 1);
  EXPECT_EQ(real(f.defaultStep), 100.0);
  // Formats the text did not mention keep factor 1.
  EXPECT_EQ(real(c.formatDefs[7].defaultScaleMax), 32000.0);
  EXPECT_EQ(c.formatDefs[7].decimals, 0);
  EXPECT_EQ(real(c.formatDefs[80].defaultStep), 8000.0);
}

TEST_F(DefinitionParser, DivisorAndTheDefaultsTable) {
  struct Case {
    const char* field;
    double factor, scaleMax, step;
    int decimals;
  };
  // ':' divides and '*' multiplies, so ':250' gives factor 0.004, whose row is scale 100, step 25
  // and 2 decimals. A zero, unreadable or out-of-range value falls back to factor 1. In every row
  // the step is a quarter of the scale maximum.
  const Case cases[] = {
      {":250", 0.004, 100.0, 25.0, 2},
      {":0", 1.0, 32000.0, 8000.0, 0},
      {":abc", 1.0, 32000.0, 8000.0, 0},
      {":60", 1.0 / 60, 400.0, 100.0, 2},
      {":101", 1.0 / 101, 200.0, 50.0, 2},
      {":500", 0.002, 40.0, 10.0, 3},
      {":5000", 0.0002, 5.0, 1.25, 3},
      {":20000", 0.00005, 1.0, 0.25, 4},
      // 1 / (1 / 15000) comes back as exactly 15000 in the real type, so the last row does
      // not apply; with 1 / 4000 it comes back a little above 4000 and its row does.
      {":15000", 1.0 / 15000, 5.0, 1.25, 3},
      {":4000", 0.00025, 5.0, 1.25, 3},
      {"*0.02", 0.02, 400.0, 100.0, 1},  // exactly 50: not above
      {"*0", 1.0, 32000.0, 8000.0, 0},
      {"*1e999", 1.0, 32000.0, 8000.0, 0},
      {"*-2", -2.0, 400.0, 100.0, 1},
      // Too small for the 6-byte real (read as 0) or too large (not a number): taken as 1.
      {":1e-320", 1.0, 32000.0, 8000.0, 0},
      {":4e110", 1.0, 32000.0, 8000.0, 0},
      {"*1e-60", 1.0, 32000.0, 8000.0, 0},
      // A divisor near the largest real still gives a factor, near the smallest one.
      {":1.7e38", 1.0 / 1.7e38, 1.0, 0.25, 4},
  };
  for (const Case& k : cases) {
    formats(std::string("#4") + k.field);
    const FormatDef& f = c.formatDefs[4];
    // The factor has passed through the 6-byte real, so it is compared within a relative
    // tolerance. The defaults come from rows and must match exactly.
    EXPECT_NEAR(real(f.factor), k.factor, std::abs(k.factor) * 1e-9) << k.field;
    EXPECT_EQ(real(f.defaultScaleMax), k.scaleMax) << k.field;
    EXPECT_EQ(real(f.defaultStep), k.step) << k.field;
    EXPECT_EQ(f.decimals, k.decimals) << k.field;
  }
}

TEST_F(DefinitionParser, BlanksNamesAndNumbers) {
  // Text before the first '#' is skipped, and the name is cut to 16 characters. Blanks inside the
  // format number are dropped, so '$ 1 2' reads as 12.
  parse(kVariableTable, "junk#1@MOTOR SPEED 2 LONGER THAN 16$ 1 2[0");
  EXPECT_EQ(c.variableDefs[1].name, "MOTOR SPEED 2 LO");
  EXPECT_EQ(c.variableDefs[1].formatIndex, 12);
  EXPECT_EQ(c.variableDefs[1].accessLevel, 0);
  std::string withZero = std::string("#2@X") + '\0' + "Y$zz[q";
  // A NUL byte in a name is dropped. Fields that are not numbers leave the format index at 0 and
  // the access level at 2.
  parse(kVariableTable, withZero);
  EXPECT_EQ(c.variableDefs[2].name, "XY");
  EXPECT_EQ(c.variableDefs[2].formatIndex, 0);  // not a number
  EXPECT_EQ(c.variableDefs[2].accessLevel, 2);  // not a number
  parse(kFormatTable, "#5^ k W *2");
  EXPECT_EQ(c.formatDefs[5].unit, " k W ");
  EXPECT_EQ(real(c.formatDefs[5].factor), 2.0);
}

TEST_F(DefinitionParser, NumbersOutsideATableSelectItsSpareEntry) {
  struct Case {
    int table;
    const char* number;
    int entry;
  };
  // Variables go up to 223 and parameters up to 600; any other number, negative or unreadable,
  // selects spare entry 0. Formats send out-of-range numbers to entry 80 instead, yet unreadable
  // text still goes to 0.
  const Case cases[] = {
      {kVariableTable, "300", 0},
      {kVariableTable, "-5", 0},
      {kVariableTable, "223", 223},
      {kVariableTable, "x", 0},
      {kParameterTable, "601", 0},
      {kParameterTable, "600", 600},
      {kParameterTable, "99999999999999999999", 0},
      {kFormatTable, "300", 80},
      {kFormatTable, "-1", 80},
      {kFormatTable, "x", 0},
      {kFormatTable, "80", 80},
  };
  for (const Case& k : cases) {
    l.definitionTable = static_cast<std::int16_t>(k.table);
    // It is set to 17 first, so each case shows the number is overwritten and not left over from
    // the case before.
    l.definitionNumber = 17;
    StoreDefinitionField(c, l, std::string("") + k.number, '#');
    EXPECT_EQ(l.definitionNumber, k.entry) << k.table << " " << k.number;
  }
}

TEST_F(DefinitionParser, FormatFieldsBeyondEntry80AreDroppedAndOddValuesAreBounded) {
  // Entry 100 lies past the 80 formats, so its '^' unit is dropped. Under entry 7, format 300 is
  // bounded to 80, value type 999 to 0 and access 256 to 0.
  parse(kVariableTable, "#100^rpm!1*5&3#7$300!999[256");
  for (const FormatDef& f : c.formatDefs) EXPECT_NE(f.unit, "rpm");
  EXPECT_EQ(c.variableDefs[7].formatIndex, 80);
  EXPECT_EQ(c.formatDefs[7].valueType, 0);
  EXPECT_EQ(c.variableDefs[7].accessLevel, 0);
  // 600 is the last parameter, and 601 falls to spare entry 0.
  parse(kParameterTable, "#600@LAST$5[1#601@SPARE");
  EXPECT_EQ(c.parameterDefs[600].name, "LAST");
  EXPECT_EQ(c.parameterDefs[600].accessLevel, 1);
  EXPECT_EQ(c.parameterDefs[0].name, "SPARE");
}

TEST_F(DefinitionParser, NegativeValueTypesStayNotANumber) {
  struct Case {
    const char* text;
    std::int16_t valueType;
  };
  // Negative value types are kept down to -32768 and clamp there. Anything above 255, or
  // unreadable, gives 0, and an inner blank is dropped, so '- 1' reads -1.
  const Case cases[] = {{"1", 1},     {"-1", -1}, {"-32768", -32768}, {"-70000", -32768},
                        {"255", 255}, {"256", 0}, {"x", 0},           {"- 1", -1}};
  for (const Case& k : cases) {
    formats(std::string("#3!") + k.text);
    EXPECT_EQ(c.formatDefs[3].valueType, k.valueType) << k.text;
  }
}

TEST_F(DefinitionParser, ErrorTexts) {
  // Entries are 'number,text' split by '#', and blanks around the number are allowed. Texts are
  // cut to 16 characters, entry 0 stays "OK" and unlisted entries are empty.
  ParseErrorDefinitions(c, "1,Overcurrent#2,A text longer than sixteen#  7 ,Seven#300,Far#3,Last");
  EXPECT_EQ(c.errorTexts[0], "OK");
  EXPECT_EQ(c.errorTexts[1], "Overcurrent");
  EXPECT_EQ(c.errorTexts[2], "A text longer th");
  EXPECT_EQ(c.errorTexts[7], "Seven");
  EXPECT_EQ(c.errorTexts[3], "Last");  // no "#" at the end
  EXPECT_EQ(c.errorTexts[4], "");
  // A payload ending in "#" keeps its last text.
  ParseErrorDefinitions(c, "5,Five#6,Six#");
  EXPECT_EQ(c.errorTexts[6], "Six");
  // Each parse starts from an empty table, so entry 1 from the first call is gone.
  EXPECT_EQ(c.errorTexts[1], "");

  c.variableDefs[9].name = "err_code";
  c.variableDefs[40].name = "ERR_CODE";
  // The match is case-exact, so "err_code" at 9 loses to "ERR_CODE" at 40. With no match, the
  // previous choice of 40 remains.
  FindErrorCodeVariable(c);
  EXPECT_EQ(c.errorCodeVariable, 40);
  c.variableDefs[9].name = c.variableDefs[40].name = "";
  FindErrorCodeVariable(c);
  EXPECT_EQ(c.errorCodeVariable, 40);
}

TEST(DecimalText, IntegersAndReals) {
  long i = 0;
  EXPECT_TRUE(ParseDecimalInteger("-12", i));
  EXPECT_EQ(i, -12);
  EXPECT_TRUE(ParseDecimalInteger("+7", i));
  EXPECT_EQ(i, 7);
  for (const char* bad :
       {"", "+", "-", "+-1", "1.0", "0x10", " 1", "1 ", "12a", "inf", "99999999999999999999"})
    EXPECT_FALSE(ParseDecimalInteger(bad, i)) << bad;
  // Every rejected text leaves i at its last good value, 7. The uint16_t overload rejects values
  // outside its range.
  EXPECT_EQ(i, 7);
  std::uint16_t port = 0;
  EXPECT_FALSE(ParseDecimalInteger("65536", port));
  EXPECT_FALSE(ParseDecimalInteger("-1", port));
  double x = 0;
  for (const char* good : {"0.25", "+.5e1", "-1e-3", "7"})
    EXPECT_TRUE(ParseDecimalNumber(good, x)) << good;
  EXPECT_EQ(x, 7.0);
  for (const char* bad : {"", ".", "inf", "nan", "-nan", "0x1p3", "1e", " 1", "1,5"})
    EXPECT_FALSE(ParseDecimalNumber(bad, x)) << bad;
  EXPECT_EQ(x, 7.0);

  // Expected bytes computed outside this program with exact rational arithmetic (Python's
  // fractions.Fraction), rounded by hand to 40 significant bits, ties to even.
  const std::pair<const char*, std::array<std::uint8_t, 6>> reals[] = {
      {"-1.5e2", {0x88, 0, 0, 0, 0, 0x96}},
      {".5", {0x80, 0, 0, 0, 0, 0}},
      {"+0.1", {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {"65535.4", {0x90, 0x66, 0x66, 0x66, 0xFF, 0x7F}},
      {"1000e-4", {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {"1.14222222194166534", {0x81, 0x01, 0x78, 0x56, 0x34, 0x12}},  // just above a tie
      {"-0", {}},
      {"1e-40", {}},
      {"1e-99999999999999999999", {}},
      {"1.7014118346E+38", {0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [text, bytes] : reals) {
    Real6 r;
    EXPECT_TRUE(ParseDecimalReal(text, r)) << text;
    EXPECT_EQ(r.bytes, bytes) << text;
  }
  Real6 r = 7;
  for (const char* bad : {"", ".", "1e", "inf", "nan", "0x1p3", "1e39", "1.7014118347e38",
                          "1e99999999999999999999", "1..2", "2.0.5", " 1", "1 "})
    EXPECT_FALSE(ParseDecimalReal(bad, r)) << bad;
  // Values past the largest real and malformed text fail and leave r at 7, while the too-small
  // values above are accepted.
  EXPECT_EQ(r, 7);
}

}  // namespace
}  // namespace durnax

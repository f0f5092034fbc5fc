#include "ui/conversions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "config/physical_values.h"
#include "platform/decimal_text.h"

namespace durnax {
namespace {

class ConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitConfiguration(c); }

  // Variable 1 and parameter 1 use format 2.
  void useFormat(const Real6& factor, const Real6& offset, std::int16_t valueType) {
    FormatDef& f = c.formatDefs[2];
    f.factor = factor;
    f.offset = offset;
    f.valueType = valueType;
    c.variableDefs[1].formatIndex = 2;
    c.parameterDefs[1].formatIndex = 2;
  }
  void useFormat(double factor, double offset, std::int16_t valueType) {
    useFormat(Real6::FromDouble(factor), Real6::FromDouble(offset), valueType);
  }
  // Factor and offset as the converter describes them, read as the upload reads them.
  void useFormat(const char* factor, const char* offset, std::int16_t valueType) {
    useFormat(Read(factor), Read(offset), valueType);
  }
  static Real6 Read(const char* text) {
    Real6 r;
    EXPECT_TRUE(ParseDecimalReal(text, r)) << text;
    return r;
  }

  std::unique_ptr<Configuration> owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
};

TEST_F(ConversionsTest, RawToPhysical) {
  struct Case {
    double factor, offset;
    std::int16_t valueType;
    std::uint16_t raw;
    double physical;
  } const cases[] = {
      {0.1, 0, -1, 0x0001, -1.0},
      {2.0, 100, 0, 0x8000, (-32768 - 100) * 2.0},
      {0.5, -10, 1, 30, 20.0},
  };
  for (const auto& k : cases) {
    useFormat(k.factor, k.offset, k.valueType);
    c.parameterDefs[1].value = k.raw;
    EXPECT_NEAR(VariableToPhysical(c, k.raw, 1).toDouble(), k.physical, 1e-6) << k.raw;
    EXPECT_NEAR(ParameterToPhysical(c, 1).toDouble(), k.physical, 1e-6) << k.raw;
  }
}

TEST_F(ConversionsTest, NumbersOutsideTheTablesUseTheSpareEntries) {
  c.variableDefs[0].formatIndex = 2;
  useFormat(3.0, 0, 0);
  EXPECT_EQ(VariableToPhysical(c, 2, 999), 6);
  EXPECT_EQ(VariableToPhysical(c, 2, -1), 6);
  c.variableDefs[1].formatIndex = 200;  // format 80: factor 1
  EXPECT_EQ(VariableToPhysical(c, 2, 1), 2);
  c.parameterDefs[0].value = 5;
  EXPECT_EQ(ParameterToPhysical(c, 601), 5);
}

// The expected values of the two tables below were computed outside this program, with
// Python's fractions.Fraction: every operation's exact rational result rounded by hand to 40
// significant bits (ties to even), the quotient then rounded to an integer halves away from
// zero, and the texts written from the exact value of the real.
TEST_F(ConversionsTest, PhysicalToRawComputesInTheRealType) {
  struct Case {
    const char *factor, *offset;
    std::int16_t valueType;
    const char* physical;  // as typed
    std::uint16_t raw, error;
  } const cases[] = {
      // x / 0.1 is exactly 12.5, -12.5, 2.5 and 32767.5, which round away from zero.
      {"0.1", "0", 0, "1.25", 13, 0},
      {"0.1", "0", 0, "-1.25", 0xFFF3, 0},
      {"0.1", "0", 0, "0.25", 3, 0},
      {"0.1", "0", 0, "3276.75", 0x8000, 1},  // 32768: out of range, low 16 bits written
      {"0.1", "0", 0, "3276.7", 32767, 0},
      {"0.1", "0", 1, "6553.5", 65535, 0},
      {"0.1", "0", 1, "6553.55", 65535, 0},  // 65535.4999...: 0.1 is a little above
      {"0.1", "100", 0, "1", 110, 0},
      {"0.01", "0", 0, "0.125", 13, 0},
      {"0.05", "-20", 1, "2.175", 24, 0},
      {"0.3", "0", 0, "0.45", 1, 0},
      {"1", "0", 1, "65535.4", 65535, 0},
      {"1", "0", 1, "65535.6", 0, 1},  // 65536
      {"1", "0", 1, "0.5", 1, 0},
      {"1", "0", 1, "-0.4", 0, 0},
      {"1", "0", 1, "-0.6", 0xFFFF, 1},
      {"1", "0", 0, "-32768.4", 0x8000, 0},
      {"1", "0", 0, "-32768.6", 0x7FFF, 1},  // -32769
      {"1", "0", 0, "-2.5", 0xFFFD, 0},
      {"1", "0", 0, "1e12", 0xFFFF, 1},  // beyond 32 bits: saturated, rejected
      {"0", "0", 0, "0", 0xFFFF, 1},     // factor 0: nothing can be converted
      {"0", "0", 0, "-1", 0xFFFF, 1},
  };
  for (const auto& k : cases) {
    useFormat(k.factor, k.offset, k.valueType);
    const Real6 physical = Read(k.physical);
    for (ValueTable table : {ValueTable::Parameter, ValueTable::Variable}) {
      std::uint16_t raw = 0x1234, error = 0;
      PhysicalToRaw(c, physical, 1, table, raw, error);
      EXPECT_EQ(raw, k.raw) << k.physical << " with factor " << k.factor;
      EXPECT_EQ(error, k.error) << k.physical << " with factor " << k.factor;
    }
  }
}

TEST_F(ConversionsTest, RawToPhysicalComputesInTheRealTypeAndShowsWhatItGets) {
  struct Case {
    const char *factor, *offset;
    std::int16_t valueType;
    std::uint16_t raw;
    std::array<std::uint8_t, 6> physical;
    const char *text, *compact;  // width 8
  } const cases[] = {
      {"0.1", "0", 0, 0xFFFF, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}, "-0.10000", "-0.1"},
      {"0.1", "0", 1, 0xFFFF, {0x8D, 0, 0, 0, 0xCC, 0x4C}, "6553.500", "6553.5"},
      {"0.1", "0", 2, 0xFFFF, {0x81, 0, 0, 0, 0, 0x80}, "      -1", "-1"},
      {"0.1", "0", 0, 30, {0x82, 0, 0, 0, 0, 0x40}, "       3", "3"},
      {"0.1", "0", 0, 125, {0x84, 0, 0, 0, 0, 0x48}, "12.50000", "12.5"},
      {"0.1", "100", 0, 0, {0x84, 0, 0, 0, 0, 0xA0}, "     -10", "-10"},
      {"0.1", "0", 0, 7, {0x80, 0x33, 0x33, 0x33, 0x33, 0x33}, "0.700000", "0.7"},
      {"0.01", "0", 1, 12345, {0x87, 0x67, 0x66, 0x66, 0xE6, 0x76}, "123.4500", "123.45"},
      {"0.3", "0", 0, 10, {0x82, 0, 0, 0, 0, 0x40}, "       3", "3"},
  };
  for (const auto& k : cases) {
    useFormat(k.factor, k.offset, k.valueType);
    c.parameterDefs[1].value = k.raw;
    const Real6 physical = VariableToPhysical(c, k.raw, 1);
    EXPECT_EQ(physical.bytes, k.physical) << k.raw << " with factor " << k.factor;
    EXPECT_EQ(ParameterToPhysical(c, 1).bytes, k.physical) << k.raw << " with factor " << k.factor;
    EXPECT_EQ(FormatReal(physical, 8), k.text) << k.raw << " with factor " << k.factor;
    EXPECT_EQ(FormatRealCompact(physical, 8), k.compact) << k.raw << " with factor " << k.factor;
  }
}

TEST_F(ConversionsTest, PhysicalToRawNeverClearsErrorAndIgnoresNonNumbers) {
  useFormat(1, 0, 0);
  std::uint16_t raw = 0, error = 1;
  PhysicalToRaw(c, Real6(5), 1, ValueTable::Variable, raw, error);
  EXPECT_EQ(raw, 5);
  EXPECT_EQ(error, 1);
  useFormat(1, 0, 7);
  raw = 0x1234;
  error = 0;
  PhysicalToRaw(c, Real6(1000000000), 1, ValueTable::Variable, raw, error);
  EXPECT_EQ(raw, 0x1234);
  EXPECT_EQ(error, 0);
}

TEST_F(ConversionsTest, ParameterRawText) {
  c.parameterDefs[1].value = 0xFFFF;
  useFormat(1, 0, 0);
  EXPECT_EQ(ParameterRawText(c, 1), "    -1");
  useFormat(1, 0, 1);
  EXPECT_EQ(ParameterRawText(c, 1), " 65535");
  useFormat(1, 0, 3);
  c.parameterDefs[1].value = 7;
  EXPECT_EQ(ParameterRawText(c, 1), "    -1");
}

TEST(FormatRealTest, FillsTheWidthWithAsManyDecimalsAsFit) {
  struct Case {
    double value;
    int width;
    const char* text;
  } const cases[] = {
      {5, 8, "       5"},
      {2.5, 8, "2.500000"},
      {-2.5, 8, "-2.50000"},
      {123.456, 8, "123.4560"},
      {23456.789, 8, "23456.79"},
      {10.5, 8, "10.50000"},  // exactly 10: two places before the point
      {100.5, 8, "100.5000"},
      {10000.5, 8, "10000.50"},
      {-0.25, 6, "-0.250"},
      {123456.5, 8, "123456.5"},   // surplus decimal cut
      {1234567.5, 8, " 1234567"},  // the point is not left dangling
      {0.3333333333, 5, "0.333"},
      {-1e6, 3, "-1000000"},  // whole numbers are never cut
      // No room for a decimal: the rounded whole number, never cut.
      {12345.5, 5, "12346"},
      {-1234.5, 5, "-1235"},
      {123456.7, 5, "123457"},
      {2.5, 1, "3"},
      {2.5, -4, "3"},
      {7, -4, "7"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(FormatReal(Real6::FromDouble(k.value), k.width), k.text) << k.value;
  }
}

TEST(FormatRealTest, CompactDropsTrailingZerosAndLeadingBlanks) {
  struct Case {
    double value;
    int width;
    const char* text;
  } const cases[] = {
      {2.5, 8, "2.5"},    {5, 8, "5"},          {100, 5, "100"},
      {-0.5, 5, "-0.5"},  {1.0000001, 8, "1."},  // zeros only: the point stays
      {10.25, 4, "10.3"},                        // an exact tie rounds up
  };
  for (const auto& k : cases) {
    EXPECT_EQ(FormatRealCompact(Real6::FromDouble(k.value), k.width), k.text) << k.value;
  }
}

TEST(HexAndBinaryTest, Output) {
  EXPECT_EQ(ByteToHex(0x00), "00");
  EXPECT_EQ(ByteToHex(0xAF), "AF");
  EXPECT_EQ(ByteToHex(0x5C), "5C");
  EXPECT_EQ(ByteToBinary(0x00), "00000000");
  EXPECT_EQ(ByteToBinary(0xA5), "10100101");
  EXPECT_EQ(ByteToBinary(0x81), "10000001");
  EXPECT_EQ(LongToHex(0x1A2B, 2), "2B");
  EXPECT_EQ(LongToHex(0x1A2B, 6), "001A2B");
  EXPECT_EQ(LongToHex(0xFEDCBA98u, 8), "FEDCBA98");
  EXPECT_EQ(LongToHex(0, 4), "0000");
  EXPECT_EQ(LongToHex(0x1A2B, 0), "B");  // out of range: clamped to 1..8
  EXPECT_EQ(LongToHex(0x1A2B, 12), "00001A2B");
}

TEST(HexAndBinaryTest, HexDigitValue) {
  const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10},
                                        {'f', 15}, {'G', 17}, {'g', 17}, {' ', 17}, {'\xC1', 17}};
  for (auto [ch, value] : cases) EXPECT_EQ(HexDigitValue(ch), value) << ch;
}

TEST(HexAndBinaryTest, Parsing) {
  struct Case {
    const char* text;
    std::uint32_t longValue;
    std::uint16_t longError;
    std::uint16_t wordValue, wordError;
  } const cases[] = {
      {"1G2", 0x12, 2, 1, 2},
      {"", 0, 1, 0, 0},
      {"ff", 0xFF, 0, 0xFF, 0},
      {"12345", 0x12345, 0, 0x2345, 0},         // 16-bit wraps
      {"123456789", 0x23456789, 0, 0x6789, 0},  // 32-bit wraps
      {"X1Y2", 0x12, 3, 0, 1},                  // last bad position / first bad one
  };
  for (const auto& k : cases) {
    const ParsedLong l = ParseHexLong(k.text);
    EXPECT_EQ(l.value, k.longValue) << k.text;
    EXPECT_EQ(l.error, k.longError) << k.text;
    const ParsedWord w = ParseHexWord(k.text);
    EXPECT_EQ(w.value, k.wordValue) << k.text;
    EXPECT_EQ(w.error, k.wordError) << k.text;
  }
  struct Binary {
    const char* text;
    std::uint16_t value, error;
  } const binaries[] = {
      {"101", 5, 0},
      {"", 0, 1},
      {"1111111111111111", 0xFFFF, 0},
      {"11111111111111110", 0xFFFE, 1},  // 17 digits: error, value wrapped
      {"1x1", 3, 2},
      {"2101", 5, 1},
  };
  for (const auto& k : binaries) {
    const ParsedWord w = ParseBinaryWord(k.text);
    EXPECT_EQ(w.value, k.value) << k.text;
    EXPECT_EQ(w.error, k.error) << k.text;
  }
}

TEST(TextUtilitiesTest, DateTimeText) {
  EXPECT_EQ(DateTimeText(DosDateTime{1998, 3, 7, 9, 5}), "07.03.1998  09:05");
  EXPECT_EQ(DateTimeText(DosDateTime{2031, 12, 31, 23, 59}), "31.12.2031  23:59");
}

TEST(TextUtilitiesTest, Trim) {
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only blanks
}

TEST(TextUtilitiesTest, NextTokenCutsLinesIntoWords) {
  std::string line = "BAUDRATE = 19200";
  EXPECT_EQ(NextToken(line), "BAUDRATE");
  EXPECT_EQ(line, "  19200");
  EXPECT_EQ(NextToken(line), "19200");
  EXPECT_EQ(line, "");
  EXPECT_EQ(NextToken(line), "");

  line = "  DOCUFILE\tC:\\X.TXT;rest";
  EXPECT_EQ(NextToken(line), "DOCUFILE");
  EXPECT_EQ(NextToken(line), "C");  // ":" separates: a drive letter splits a path
  EXPECT_EQ(NextToken(line), "\\X.TXT");
  EXPECT_EQ(NextToken(line), "rest");
}

TEST_F(ConversionsTest, FindParameterByName) {
  c.parameterDefs[3].name = "Imax";
  c.parameterDefs[9].name = "IMAX";
  ParameterLookup r = FindParameterByName(c, "imax");
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.number, 3);
  r = FindParameterByName(c, "Imin");
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.number, 600);
  r = FindParameterByName(c, "");  // the empty names match the first: number 0
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.number, 0);
}

}  // namespace
}  // namespace durnax

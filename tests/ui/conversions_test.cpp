/*
 * Tests the interface's text conversions: fixed-width and compact formatting of Real6 values, hex
 * and binary output and parsing with their error positions, date and time text, blank trimming,
 * and cutting lines into tokens.
 */
#include "ui/conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/real6/real6.h"

namespace durnax {
namespace {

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

// The compact form trims the fixed form. 1.0000001 at width 8 is "1.000000" before trimming, and
// only its zeros go, so the point stays.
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

// LongToHex gives the lowest `digits` hex digits, zero-padded, so 0x1A2B at 2 is "2B". The count
// is clamped to 1..8.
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
  // Every character that is not a hex digit, including bytes above 127, gives 17.
  for (auto [ch, value] : cases) EXPECT_EQ(HexDigitValue(ch), value) << ch;
}

// The 32-bit parse skips bad characters and reports the last bad position, while the 16-bit parse
// stops at the first one. "X1Y2" reads 0x12 with error 3 as a long, but 0 with error 1 as a word.
// An empty text gives error 1 as a long but 0 as a word.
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
  // Bad characters are skipped, so "1x1" reads 11 binary = 3 with the bad position 2. Seventeen
  // digits shift the top bit out and report error 1.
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
  // The format is day.month.year, two blanks, then hours:minutes, each padded with zeros.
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
  // Each call returns the next word and shortens line. Blanks, tabs, "=", ":" and ";" all separate
  // words, and an exhausted line yields an empty word.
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

}  // namespace
}  // namespace durnax

/*
 * Tests the text conversions of diagram times, counted in tenths of a millisecond as the cases
 * show. TimeText formats a time in one of four units padded to a width, TimeUnitName gives each
 * unit's caption, and ParseTimeText reads typed text back and leaves the time unchanged on any
 * refusal.
 */
#include "diagram/time_text.h"

#include <gtest/gtest.h>

namespace durnax {
namespace {

TEST(TimeTextTest, TimesInTheFourUnits) {
  struct Case {
    std::int32_t time;
    int unit, width;
    const char* text;
  };
  // Fractions are cut, not rounded: 9 gives 0 ms. Minutes and hours show as two colon-separated
  // fields without padding, so 650000 (65 s) gives 1:5 even at width 6.
  const Case cases[] = {
      {123456, 0, 6, " 12345"}, {123456, 1, 6, "  12.3"}, {-123456, 1, 1, "-12.3"},
      {900000, 2, 6, "1:30"},   {650000, 2, 0, "1:5"},    {36600000, 3, 6, "1:1"},
      {9, 0, 3, "  0"},         {35999999, 3, 0, "0:59"}, {5, 4, 6, "error"},
      {5, -1, 6, "error"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimeText(c.time, c.unit, c.width), c.text) << c.time << " unit " << c.unit;
}

TEST(TimeTextTest, UnitNames) {
  EXPECT_EQ(TimeUnitName(0), " ms ");
  EXPECT_EQ(TimeUnitName(1), "sec");
  EXPECT_EQ(TimeUnitName(2), "min");
  EXPECT_EQ(TimeUnitName(3), "hour");
  EXPECT_EQ(TimeUnitName(4), "");
}

TEST(ParseTimeTextTest, NumbersAndPairsInEachUnitOrTheTimeUnchanged) {
  constexpr std::int32_t kOld = -77;
  struct Case {
    const char* text;
    int unit;
    std::int32_t time;
  };
  // 55.5 hours is 199800 s, or 1998000000, and is still taken while 56:0 is refused.
  const Case cases[] = {
      {"1:30", 2, 900000},     {"2.5", 1, 25000},
      {"60", 3, kOld},  // beyond 56 hours
      {"55.5", 3, 1998000000}, {"12", 0, 120},
      {" 0.25 ", 0, 3},                              // rounded, blanks around
      {"1.5", 2, 900000},      {"3 250", 1, 30000},  // milliseconds of 60 or more become 0
      {"3,25", 1, 30250},      {"2:15", 3, (2 * 3600 + 15 * 60) * 10000},
      {"56:0", 3, kOld},       {"7=1", 0, 70},
      {"1:2:3", 2, 620000},  // only the first two words count
      {"abc", 1, kOld},        {"1:x", 2, kOld},
      {"", 0, kOld},           {"1:30", 7, kOld},
      {"3000000000", 0, kOld},  // would not fit the time
      {"300000:0", 1, kOld},   {"-2.5", 1, -25000},
  };
  for (const Case& c : cases) {
    // Starting from kOld makes a refused text show as an unchanged time.
    std::int32_t t = kOld;
    ParseTimeText(c.text, t, c.unit);
    EXPECT_EQ(t, c.time) << '"' << c.text << "\" unit " << c.unit;
  }
}

}  // namespace
}  // namespace durnax

/*
 * Checks IntText and RealText: integers right-aligned in a minimum width and never cut, and reals
 * rounded half away from zero from their exact binary value, with infinities, NaN and extreme
 * decimal counts still giving text.
 */
#include "platform/real6/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace durnax {
namespace {

// Width is only a minimum, so 123456 in width 3 comes out whole.
TEST(NumberFormatTest, IntegersAreRightAlignedAndNeverCut) {
  struct Case {
    std::int64_t value;
    int width;
    const char* text;
  } const cases[] = {
      {42, 5, "   42"},      {-7, 1, "-7"},         {0, 0, "0"},
      {123456, 3, "123456"}, {-32768, 6, "-32768"}, {65535, 8, "   65535"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntText(c.value, c.width), c.text) << c.value;
}

// 2.675 prints 2.67 because its double lies just below the tie, while 0.125 is an exact tie and
// goes up.
TEST(NumberFormatTest, RealsRoundHalvesAwayFromZero) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } const cases[] = {
      {2.5, 0, 0, "3"},  // a tie: away from zero, not to even
      {-2.5, 0, 0, "-3"},
      {0.125, 0, 2, "0.13"},  // exactly representable tie
      {-0.125, 6, 2, " -0.13"},
      {2.675, 0, 2, "2.67"},  // binary value lies below the tie
      {9.995, 0, 2, "9.99"},
      {9.9951, 0, 2, "10.00"},  // carry into a new digit
      {99.5, 0, 0, "100"},
      {1.0, 8, 3, "   1.000"},
      {-0.001, 0, 2, "0.00"},  // rounds to zero: no sign
      {123456789.0, 4, 1, "123456789.0"},
      {1e20, 0, 0, "100000000000000000000"},
      {0.1, 0, 25, "0.1000000000000000055511151"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealText(c.value, c.width, c.decimals), c.text) << c.value << " " << c.decimals;
  }
}

// A negative decimal count acts as 0; 1000 is cut to kMaxDecimals, giving "1." plus that many
// digits.
TEST(NumberFormatTest, RealsWithOddArgumentsStaySafe) {
  EXPECT_EQ(RealText(1.25, 0, -3), "1");
  EXPECT_EQ(RealText(1.0, 0, 1000).size(), 2u + kMaxDecimals);
  EXPECT_EQ(RealText(std::numeric_limits<double>::infinity(), 5, 2), "  INF");
  EXPECT_EQ(RealText(-std::numeric_limits<double>::infinity(), 0, 2), "-INF");
  EXPECT_EQ(RealText(std::nan(""), 0, 2), "NAN");
  // 313 is the sign, 309 integer digits, the point and two decimals.
  EXPECT_EQ(RealText(-1.7e308, 0, 2).size(), 313u);
}

}  // namespace
}  // namespace durnax

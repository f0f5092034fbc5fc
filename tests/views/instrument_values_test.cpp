/*
 * Checks the text of value boxes, the height of bar instruments and the band redrawn when a bar
 * changes. Bar heights go through a configured format and scale, so the fixture points variable 4
 * at format 6 and recomputes the instrument scale before each case.
 */
#include "views/instrument_values.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/physical_values.h"
#include "platform/real6/decimal_text.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

// A parse failure fails the test but still returns r, so the loop goes on to the remaining cases.
Real6 Read(const char* text) {
  Real6 r;
  EXPECT_TRUE(ParseDecimalReal(text, r)) << text;
  return r;
}

TEST(BoxValueTextTest, FourSignificantDigitsOrWholeNumbersInEightCharacters) {
  struct Case {
    const char* physical;
    bool decimals;
    const char* text;
  } const cases[] = {
      {"12.345", true, "   12.35"},
      {"0.5", true, "   0.500"},
      {"-1.5", true, "  -1.500"},
      {"1234.5", true, "    1235"},
      {"-12.5", true, "  -12.50"},
      {"0", true, "   0.000"},
      {"99999.99", true, "  100000"},
      {"1234.5", false, "    1235"},
      {"-7.4", false, "      -7"},
      // Wider than the box: rounded to fewer decimals, or in exponent form, never cut.
      {"12345678.9", true, "12345679"},
      {"327670000", false, " 3.277E8"},
      {"-327670000", true, "-3.277E8"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(BoxValueText(Read(k.physical), k.decimals), k.text) << k.physical;
}

TEST(BoxValueTextTest, ARawValueThroughItsFormatShowsAsTheConverterMeansIt) {
  auto owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
  InitConfiguration(c);
  // Raw 12345 times 1/1000 gives 12.345, shown with four significant digits as "   12.35".
  c.formatDefs[3].factor = Real6(1) / Real6(1000);
  c.variableDefs[5].formatIndex = 3;
  EXPECT_EQ(BoxValueText(VariableToPhysical(c, 12345, 5), true), "   12.35");
}

class BarHeightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitConfiguration(c);
    c.variableDefs[4].formatIndex = 6;
  }
  // Scale min..max on a format with factor 1.
  void scale(double min, double max, std::int16_t valueType) {
    c.formatDefs[6].valueType = valueType;
    c.variableDefs[4].scaleMin = Real6::FromDouble(min);
    c.variableDefs[4].scaleMax = Real6::FromDouble(max);
    // Must run after each scale change and before BarHeight, which uses the computed scale.
    ComputeInstrumentScale(c);
  }
  std::unique_ptr<Configuration> owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
};

// Heights run 0..134. For -100..170 the span of 270 over 135 rows gives 2 units a row, so raw 0
// gives (0 + 100) / 2 = 50. With valueType 1 the raw value reads as unsigned: -32768 is 32768, and
// 32768 * 135 / 65535 ≈ 67.5 rounds to 68. The valueType 2 case expects an empty bar.
TEST_F(BarHeightTest, ScaledClampedAndEmptyForANonNumber) {
  struct Case {
    double min, max;
    std::int16_t valueType;
    std::int16_t raw;
    int height;
  } const cases[] = {
      {0, 135, 0, 0, 0},
      {0, 135, 0, 67, 67},
      {0, 135, 0, 134, 134},
      {0, 135, 0, 135, 134},
      {0, 135, 0, -5, 0},
      {-100, 170, 0, 0, 50},
      {0, 270, 0, 200, 100},
      {0, 400, 0, 32767, 134},
      {0, 400, 0, -32768, 0},
      {0, 65535, 1, -1, 134},
      {0, 65535, 1, -32768, 68},
      {0, 135, 2, 100, 0},
      // Far below the scale's minimum: limited before rounding, still an empty bar.
      {30000, 30001, 0, -32768, 0},
  };
  for (const auto& k : cases) {
    scale(k.min, k.max, k.valueType);
    EXPECT_EQ(BarHeight(c, 4, k.raw), k.height) << k.min << ".." << k.max << " raw " << k.raw;
  }
}

// Growing paints the new part in colour 11 down to the base. Shrinking repaints the freed part in
// colour 8 and stops one row above the base. Equal heights give no band.
TEST(BarBandTest, OnlyTheBandBetweenOldAndNewHeights) {
  constexpr int base = 171;
  EXPECT_FALSE(BarBandBetween(base, 40, 40));
  auto grow = BarBandBetween(base, 0, 67);
  ASSERT_TRUE(grow);
  EXPECT_EQ(grow->top, base - 67);
  EXPECT_EQ(grow->bottom, base);
  EXPECT_EQ(grow->colour, 11);
  auto shrink = BarBandBetween(base, 134, 0);
  ASSERT_TRUE(shrink);
  EXPECT_EQ(shrink->top, base - 134);
  EXPECT_EQ(shrink->bottom, base - 1);
  EXPECT_EQ(shrink->colour, 8);
}

}  // namespace
}  // namespace durnax

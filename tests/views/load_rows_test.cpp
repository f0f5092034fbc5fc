#include "views/load_rows.h"

#include <gtest/gtest.h>

namespace durnax {
namespace {

using Bar = LoadRowPaint::Bar;

LoadRowPaint Update(int row, std::uint16_t actual, std::uint16_t maximum, LoadRowShown& shown) {
  return UpdateLoadRowPaint(row, LoadPercent(actual), LoadPercent(maximum), shown);
}

TEST(LoadRowsTest, HalfAndFullLoadFromAnEmptyRow) {
  LoadRowShown shown;
  LoadRowPaint p = Update(0, 31250, 62500, shown);
  const int c = 37;
  const std::vector<Bar> expected = {
      {160, c - 9, 360, c + 5, 3}, {361, c - 6, 560, c + 9, 11}, {160, c + 6, 560, c + 9, 11}};
  EXPECT_EQ(p.bars, expected);
  EXPECT_TRUE(p.numberChanged);
  EXPECT_EQ(p.number, "100.0");
  EXPECT_EQ(shown.actualLength, 200);
  EXPECT_EQ(shown.maximumLength, 400);
  EXPECT_EQ(shown.maximumTenths, 1000);
}

TEST(LoadRowsTest, FallingActualUncoversTheMaximumAndAFallingMaximumIsErased) {
  const int row = 3, c = 24 * row + 37;
  LoadRowShown shown{200, 400, 1000};
  // The actual load falls to 25 %: its band goes back to the background above the maximum
  // bar and light
  // cyan where the maximum bar lies behind it.
  LoadRowPaint fall = Update(row, 15625, 62500, shown);
  const std::vector<Bar> uncovered = {{261, c - 9, 360, c - 7, 8}, {261, c - 6, 360, c + 5, 11}};
  EXPECT_EQ(fall.bars, uncovered);
  EXPECT_FALSE(fall.numberChanged);
  // The converter resets its maximum to 30 %: the maximum bar beyond it is erased.
  LoadRowPaint reset = Update(row, 15625, 18750, shown);
  const std::vector<Bar> erased = {{281, c - 6, 561, c + 9, 8}};
  EXPECT_EQ(reset.bars, erased);
  EXPECT_TRUE(reset.numberChanged);
  EXPECT_EQ(reset.number, "30.0");
  // Nothing changed: nothing painted, the number not rewritten.
  LoadRowPaint same = Update(row, 15625, 18750, shown);
  EXPECT_TRUE(same.bars.empty());
  EXPECT_FALSE(same.numberChanged);
}

TEST(LoadRowsTest, NumberChangesWithItsTenthsOnlyAndLoadsBeyondFullScaleAreNotLimited) {
  LoadRowShown shown;
  Update(15, 0, 6250, shown);                              // 10.0 %
  EXPECT_FALSE(Update(15, 0, 6280, shown).numberChanged);  // 10.048 %: still 10.0
  EXPECT_TRUE(Update(15, 0, 6320, shown).numberChanged);   // 10.112 %: 10.1
  LoadRowShown fresh;
  LoadRowPaint top = Update(15, 65535, 65535, fresh);
  EXPECT_EQ(fresh.actualLength, 419);
  EXPECT_EQ(top.number, "104.9");
}

}  // namespace
}  // namespace durnax

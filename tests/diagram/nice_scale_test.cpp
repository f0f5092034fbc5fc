#include "diagram/nice_scale.h"

#include <gtest/gtest.h>

namespace durnax {
namespace {

struct ScaleCase {
  int pixels;
  double min, max;
  double step, niceMin, niceMax;
};

TEST(NiceScaleTest, RangesBecomeRoundStepsAndMultiples) {
  const ScaleCase cases[] = {
      {440, 0, 100, 5, 0, 105},  // a positive maximum grows even when already a multiple
      {147, -7, 23, 4, -8, 24},      {110, 0, 0, 1, 0, 1},  // no range: a step of 1
      {200, 0, 55, 5, 0, 60},                               // x 5.5 rounds to 6, which becomes 5
      {200, 0, 75, 7.5, 0, 82.5},                           // 7 and 8 become 7.5
      {200, 0, 90, 10, 0, 100},                             // 9 becomes 10
      {400, 0, 2000, 100, 0, 2100},                         // above ten: decades up
      {400, 0, 0.75, 0.04, 0, 0.76},                        // below one: decades down
      {400, -30, -10, 1, -31, -10},  // both negative: min one step further out, max cut
      {440, 100, 0, 5, 100, 5},      // the order is kept, the width is what counts
      {0, 0, 100, 2000, 0, 2000},    // no pixels: taken as one, no endless decade search
      {-5, 0, 100, 2000, 0, 2000},
  };
  for (const ScaleCase& c : cases) {
    Real6 min = Real6::FromDouble(c.min), max = Real6::FromDouble(c.max), step;
    NiceScale(c.pixels, min, max, step);
    const std::string what =
        std::to_string(c.pixels) + " " + std::to_string(c.min) + ".." + std::to_string(c.max);
    EXPECT_NEAR(step.toDouble(), c.step, 1e-9) << what;
    EXPECT_NEAR(min.toDouble(), c.niceMin, 1e-9) << what;
    EXPECT_NEAR(max.toDouble(), c.niceMax, 1e-9) << what;
  }
}

TEST(NiceScaleTest, AgainOnItsOwnResultWidensTheRangeAgain) {
  Real6 min = 0, max = 100, step;
  NiceScale(440, min, max, step);
  NiceScale(440, min, max, step);
  EXPECT_EQ(max, Real6(110));
  EXPECT_EQ(step, Real6(5));
}

TEST(NiceScaleTest, HugeAndTinyRangesEnd) {
  struct Case {
    double max;
    double step, niceMax;
  };
  // 100 pixels want five ticks: a fifth of the range, the maximum one step further out
  // (a negative one cut to a multiple).
  const Case cases[] = {
      {1e30, 2e29, 1.2e30},
      {-1e30, 2e29, -1e30},
      {1e-30, 2e-31, 1.2e-30},
  };
  for (const Case& c : cases) {
    Real6 min = 0, max = Real6::FromDouble(c.max), step;
    NiceScale(100, min, max, step);
    EXPECT_GT(step, Real6(0)) << c.max;
    // Relative: the decades of the 6-byte real are exact to about 12 digits.
    EXPECT_NEAR(step.toDouble() / c.step, 1.0, 1e-9) << c.max;
    EXPECT_NEAR(max.toDouble() / c.niceMax, 1.0, 1e-9) << c.max;
    EXPECT_EQ(min, Real6(0)) << c.max;
  }
}

}  // namespace
}  // namespace durnax

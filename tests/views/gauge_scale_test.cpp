#include "views/gauge_scale.h"

#include <gtest/gtest.h>

namespace durnax {
namespace {

constexpr int kTop = 37;

Real6 R(double x) {
  return Real6::FromDouble(x);
}

TEST(GaugeScaleTest, MinusTenToTenInStepsOfFive) {
  GaugeScale s = LayOutGaugeScale(R(-10), R(10), R(5), kTop);
  ASSERT_EQ(s.ticks.size(), 21u);  // every unit one tick: 5 labels, 4 minor ticks between
  std::vector<std::string> labels;
  for (const auto& t : s.ticks)
    if (t.major) labels.push_back(t.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"-10", "-5", "0", "5", "10"}));
  EXPECT_EQ(s.ticks.front().row, kTop + 135);
  EXPECT_EQ(s.ticks.back().row, kTop);
  EXPECT_EQ(s.ticks[10].row, kTop + 135 - 67);  // 0 at 67.5 pixels above the bottom: row 104.5
  // Half-way between the 10 and the 5 labels.
  EXPECT_EQ(s.unitRow, kTop + 17);
  for (const auto& t : s.ticks) EXPECT_EQ(t.major, !t.label.empty());
}

TEST(GaugeScaleTest, AMinimumOffTheMinorStepStartsAtTheFirstTickInsideTheChannel) {
  // Minor step 20: ticks at 20, 40, ...; 0..7 lie below 7, which is the channel's bottom.
  GaugeScale s = LayOutGaugeScale(R(7), R(407), R(100), kTop);
  ASSERT_FALSE(s.ticks.empty());
  EXPECT_FALSE(s.ticks.front().major);
  for (const auto& t : s.ticks) {
    EXPECT_GE(t.row, kTop);
    EXPECT_LE(t.row, kTop + 135);
  }
  EXPECT_EQ(s.ticks.front().row, kTop + 135 - 4);  // 13 units of 400/135 per pixel
  EXPECT_EQ(s.ticks[4].label, "100");
}

TEST(GaugeScaleTest, ScalesWithoutATickLayoutFinishAndKeepTheUnitInTheChannel) {
  struct Case {
    double min, max, step;
  } const cases[] = {
      {0, 100, 0},  {0, 100, -5},    {100, 100, 10},
      {100, 0, 10}, {0, 100, 1e-12},  // ten thousand billion ticks
  };
  for (const auto& k : cases) {
    GaugeScale s = LayOutGaugeScale(R(k.min), R(k.max), R(k.step), kTop);
    EXPECT_TRUE(s.ticks.empty()) << k.min << " " << k.max << " " << k.step;
    EXPECT_GE(s.unitRow, kTop);
    EXPECT_LE(s.unitRow, kTop + 135);
  }
  // A step far larger than the span: one label at the bottom, the unit still on the face.
  GaugeScale coarse = LayOutGaugeScale(R(0), R(10), R(1000), kTop);
  ASSERT_EQ(coarse.ticks.size(), 1u);
  EXPECT_EQ(coarse.ticks[0].label, "0");
  EXPECT_EQ(coarse.unitRow, kTop + 135);
}

}  // namespace
}  // namespace durnax

#include "editors/parameter_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace durnax {
namespace {

// A signed format in tenths with a unit, an unsigned whole format; the customer level.
Configuration Table() {
  Configuration c;
  InitConfiguration(c);
  c.configName = "VCSW 3.17 K390";
  c.userLevel = 2;
  c.formatDefs[1].factor = Real6::FromDouble(0.1);
  c.formatDefs[1].valueType = 0;
  c.formatDefs[1].unit = "km/h";
  c.formatDefs[2].factor = Real6::FromDouble(1.0);
  c.formatDefs[2].valueType = 1;
  c.formatDefs[2].unit = "";
  const struct {
    int n;
    const char* name;
    std::uint8_t format, level;
    std::uint16_t value;
  } rows[] = {{3, "SPD_LIMIT", 1, 2, 125},
              {7, "NEG", 1, 0, static_cast<std::uint16_t>(-800)},
              {8, "SAME", 1, 2, 10},
              {9, "NOT_IN_FILE", 1, 2, 10},
              {195, "SRV_PASSWORD", 2, 2, 100}};
  for (const auto& r : rows) c.parameterDefs[r.n] = {r.value, r.name, r.format, r.level};
  return c;
}

const std::vector<std::string> kFile = {
    "VCSW 3.17 K390",       " ID   Value    Name",  "  3     13.000  SPD_LIMIT",
    "  7    -70.000  neg",  "  8      1.000  SAME", "195  99999.000  SRV_PASSWORD",
    " 12      1.000  GONE", "  3 12.5 SPD_LIMIT",   "  3 13.5 SPD_LIMIT"};

TEST(ParameterCompare, OnlyDifferingParametersBothSidesNameWithTheirMarks) {
  const Configuration c = Table();
  const std::vector<ParameterDifference> diffs =
      CompareParameters(c, TableSide(c), FileSide(c, kFile));
  ASSERT_EQ(diffs.size(), 3u);
  // The later line of a parameter named twice counts, as when the file is loaded.
  EXPECT_EQ(diffs[0].number, 3);
  EXPECT_EQ(diffs[0].from, 125);
  EXPECT_EQ(diffs[0].to, 135);
  EXPECT_EQ(DifferenceMarks(diffs[0]), "");
  // Names match without regard to case; the level may not write it.
  EXPECT_EQ(diffs[1].number, 7);
  EXPECT_EQ(diffs[1].to, static_cast<std::uint16_t>(-700));
  EXPECT_EQ(DifferenceMarks(diffs[1]), "not writable");
  // A value no 16-bit format holds is shown as the file wrote it and never written.
  EXPECT_EQ(diffs[2].number, 195);
  EXPECT_EQ(DifferenceMarks(diffs[2]), "out of range");
  EXPECT_EQ(diffs[2].outOfRangeText, "99999.000");
}

TEST(ParameterCompare, ValuesInTheirUnitAsAParameterFileWritesThem) {
  const Configuration c = Table();
  EXPECT_EQ(ComparedValueText(c, 3, 125), "12.500 km/h");
  EXPECT_EQ(ComparedValueText(c, 7, static_cast<std::uint16_t>(-700)), "-70.000 km/h");
  EXPECT_EQ(ComparedValueText(c, 195, 100), "100.000");
}

TEST(ParameterCompare, TwoSidesOfTheSameValuesHaveNoDifference) {
  const Configuration c = Table();
  EXPECT_TRUE(CompareParameters(c, TableSide(c), TableSide(c)).empty());
  EXPECT_TRUE(CompareParameters(c, TableSide(c), FileSide(c, {})).empty());
}

}  // namespace
}  // namespace durnax

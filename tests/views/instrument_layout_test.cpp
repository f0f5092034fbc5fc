/*
 * Checks how variables flagged for instruments become bar and box instruments and where those
 * instruments land on the screen grid. Each test sets the three instrument flags on some
 * variables, then builds the lists and lays them out. The tests check which lists get which
 * instruments, the pixel corners they are given, and that no two instruments share a cell. A grid
 * cell is 80 pixels wide and 40 high, and the grid starts 20 pixels down. A bar fills four stacked
 * cells and a box fills one.
 */
#include "views/instrument_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "config/instrument_grid.h"

namespace durnax {
namespace {

class InstrumentLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { InitConfiguration(c); }
  // instrA yields a bar, instrD a value box and instrB a bits box, as the first test shows. The
  // 8-byte buffer holds "V" and up to six digits.
  void flag(int v, bool a, bool d, bool b) {
    char name[8];
    std::snprintf(name, sizeof name, "V%d", v);
    c.variableDefs[v].name = name;
    c.variableDefs[v].instrA = a;
    c.variableDefs[v].instrD = d;
    c.variableDefs[v].instrB = b;
  }
  // Building must come before layout, since layout assigns positions to the entries the build put
  // in the lists.
  InstrumentLists laidOut() {
    InstrumentLists lists;
    BuildInstrumentLists(c, lists);
    LayoutInstruments(lists);
    return lists;
  }
  // owner is declared before c, so the reference binds to an already constructed Configuration.
  std::unique_ptr<Configuration> owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
};

TEST_F(InstrumentLayoutTest, OneVariableWithAllThreeFlagsGetsThreeInstruments) {
  flag(7, true, true, true);
  flag(3, false, true, false);
  InstrumentLists lists = laidOut();
  ASSERT_EQ(lists.barInstruments.size(), 1u);
  EXPECT_EQ(lists.barInstruments[0].variable, 7);
  EXPECT_EQ(lists.barInstruments[0].kind, InstrumentSlot::kBar);
  ASSERT_EQ(lists.boxInstruments.size(), 3u);
  // In variable order, the value box before the bits box of the same variable.
  const std::pair<int, int> expected[] = {
      {3, InstrumentSlot::kValue}, {7, InstrumentSlot::kValue}, {7, InstrumentSlot::kBits}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lists.boxInstruments[i].variable, expected[i].first);
    EXPECT_EQ(lists.boxInstruments[i].kind, expected[i].second);
  }
  // The bar takes column 0 of grid rows 0..3; boxes go round it.
  EXPECT_EQ(lists.barInstruments[0].x, 0);
  // Column 0 and row 0 of the grid, which starts 20 pixels down.
  EXPECT_EQ(lists.barInstruments[0].y, 20);
  // The first box takes the cell right of the bar. The third box, two cells further on, is at 80 +
  // 2 * 80 = 240.
  EXPECT_EQ(lists.boxInstruments[0].x, 80);
  EXPECT_EQ(lists.boxInstruments[0].y, 20);
  EXPECT_EQ(lists.boxInstruments[2].x, 240);
}

TEST_F(InstrumentLayoutTest, SixteenBarsFillTheTopEightRowsAndBoxesTheRestButTheStateBox) {
  using namespace instrument_grid;
  for (int v = 1; v <= 16; ++v) flag(v, true, false, false);
  const int boxes = kCells - kReservedCells - 4 * 16;  // 22
  for (int v = 17; v < 17 + boxes; ++v) flag(v, false, true, false);
  InstrumentLists lists = laidOut();
  ASSERT_EQ(lists.barInstruments.size(), 16u);
  ASSERT_EQ(lists.boxInstruments.size(), static_cast<std::size_t>(boxes));
  for (int i = 0; i < 16; ++i) {
    // Eight bars 80 wide fill a grid row. The ninth bar starts four cells (160 pixels) lower.
    EXPECT_EQ(lists.barInstruments[i].x, 80 * (i % 8)) << i;
    EXPECT_EQ(lists.barInstruments[i].y, 20 + 160 * (i / 8)) << i;
  }
  std::set<std::pair<int, int>> taken;
  for (const auto& s : lists.boxInstruments) {
    EXPECT_GE(s.y, 20 + 8 * 40);
    EXPECT_TRUE(taken.insert({s.x, s.y}).second);
    // Row 10 from column 6 onwards holds the error/state box and must stay free.
    EXPECT_FALSE(s.y == 20 + 10 * 40 && s.x >= 480) << "over the error/state box";
  }
  // The 22nd box takes the last free cell of row 10, just left of the reserved box.
  EXPECT_EQ(lists.boxInstruments.back().x, 400);
  EXPECT_EQ(lists.boxInstruments.back().y, 420);
}

TEST_F(InstrumentLayoutTest, InstrumentsBeyondTheGridAreDroppedNotDrawnOverOthers) {
  // Flags that no editor or file would leave: more bars and boxes than the grid holds.
  for (int v = 1; v <= 20; ++v) flag(v, true, false, false);
  for (int v = 21; v <= 120; ++v) flag(v, false, true, false);
  InstrumentLists lists = laidOut();
  EXPECT_EQ(lists.barInstruments.size(), 16u);
  EXPECT_EQ(lists.boxInstruments.size(), 22u);
  std::set<std::pair<int, int>> cells;
  for (const auto& s : lists.barInstruments)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(cells.insert({s.x, s.y + 40 * r}).second);
  for (const auto& s : lists.boxInstruments) {
    EXPECT_TRUE(cells.insert({s.x, s.y}).second);
    // Every box's bottom edge stays at or above 460.
    EXPECT_LT(s.y + 40, 480 - 20 + 1);
  }
}

}  // namespace
}  // namespace durnax

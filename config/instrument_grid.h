#pragma once

namespace durnax {

// The display screen's instrument grid on the 640x480 graphics screen: cells of 80x40
// pixels between the 20-pixel title bar and the 20-pixel button bar. A bar gauge takes four
// cells one above the other, a value or bits box one cell; the last two cells belong to the
// error/state box.
namespace instrument_grid {

constexpr int kScreenMaxX = 639;
constexpr int kScreenMaxY = 479;
constexpr int kCellWidth = 80;
constexpr int kCellHeight = 40;
constexpr int kTitleBarHeight = 20;
constexpr int kColumns = (kScreenMaxX + 1) / kCellWidth;  // 8
constexpr int kRows = (kScreenMaxY - 39) / kCellHeight;   // 11
constexpr int kCells = kColumns * kRows;                  // 88
constexpr int kMaxBars = (kRows / 4) * kColumns;          // 16
constexpr int kReservedCells = 2;
constexpr int kCellsPerBar = 4;

// Whether one more bar gauge fits beside `bars` bars and `boxes` boxes, and one more box.
// Both keep every instrument and the reserved cells inside the grid, whatever order the
// flags come in.
constexpr bool BarFits(int bars, int boxes) {
  return bars < kMaxBars && kCellsPerBar * (bars + 1) + boxes + kReservedCells <= kCells;
}
constexpr bool BoxFits(int bars, int boxes) {
  return boxes < kCells - kReservedCells - kCellsPerBar * bars;
}

static_assert(kCells == 88 && kMaxBars == 16);

}  // namespace instrument_grid
}  // namespace durnax

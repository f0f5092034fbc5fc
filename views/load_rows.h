#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/real6/real6.h"

namespace durnax {

// The controller load screen's rows: 15 interrupt levels and their sum, each with its
// current load as a bar, the highest load since the converter's last reset as a second bar
// behind it, and that maximum as a number.
namespace load_screen {

inline constexpr int kRows = 16;
inline constexpr int kScaleLeft = 160;  // x of 0 %
inline constexpr int kPixelsPerPercent = 4;
inline constexpr int kGridTop = 25;
inline constexpr int kGridBottom = 409;
inline constexpr int kRowHeight = 24;
inline constexpr int kCountsPerPercent = 625;
inline constexpr int kReplyBytes = 64;

// Centre line of row i.
constexpr int RowCentre(int i) {
  return kRowHeight * i + 37;
}

extern const std::array<std::string, kRows> kRowNames;

}  // namespace load_screen

// What the screen last drew in one row: bar ends in pixels, the maximum in tenths of a
// percent (-1: nothing written yet).
struct LoadRowShown {
  int actualLength = 0;
  int maximumLength = 0;
  int maximumTenths = -1;
};

// The drawing of one row's update, in order: solid bars, then the vertical grid lines again
// (the bars paint over them), then, when the maximum's tenths changed, its number on a black
// field.
struct LoadRowPaint {
  struct Bar {
    int x1, y1, x2, y2;
    std::uint8_t colour;
    bool operator==(const Bar&) const = default;
  };
  std::vector<Bar> bars;
  bool numberChanged = false;
  std::string number;  // the maximum with one decimal, at least 4 characters
};

// Loads in percent from the reply's 16-bit counts (625 counts are 1 %).
Real6 LoadPercent(std::uint16_t count);

// The paint that takes row i from `shown` to the given loads, and `shown` updated: only the
// bands between old and new bar ends, so that a pass costs little and nothing flickers.
LoadRowPaint UpdateLoadRowPaint(int i, const Real6& actual, const Real6& maximum,
                                LoadRowShown& shown);

}  // namespace durnax

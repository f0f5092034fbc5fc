#pragma once
#include <array>
#include <string>

namespace durnax {

// The text last drawn on each screen row 1..35 by a list, so that a refresh draws only the
// rows whose text changed. "@" never matches a line and forces the next draw.
struct RowCache {
  static constexpr int kRows = 35;
  std::array<std::string, kRows + 1> rows{};  // index 0 unused

  void reset() { rows.fill("@"); }
  static bool holds(int row) { return row >= 1 && row <= kRows; }
};

}  // namespace durnax

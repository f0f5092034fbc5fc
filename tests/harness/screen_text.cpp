#include "tests/harness/screen_text.h"

namespace durnax::testing {

std::string ScreenRow(const Machine& machine, int row) {
  std::string s;
  // A row off the screen reads as nothing, so a test that asks for one fails on its text.
  if (row < 1 || row > TextVideo::kRows) return s;
  for (int c = 1; c <= TextVideo::kColumns; ++c)
    s += static_cast<char>(machine.video.character(c, row));
  return s;
}

}  // namespace durnax::testing

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

// A stroked font in the Hershey text format: one glyph per record, each a left and right
// bound and pen strokes on a grid of signed units (y grows downwards). Records follow each
// other in character order.
struct HersheyGlyph {
  int left = 0;
  int right = 0;
  // Each stroke is a polyline of (x, y) points drawn with the pen down.
  std::vector<std::vector<std::pair<int, int>>> strokes;
};

// Parses the text of a Hershey font file. Nothing, with a reason naming the record, when the
// text is not well formed.
std::optional<std::vector<HersheyGlyph>> ParseHershey(std::string_view text, std::string* error);

}  // namespace durnax

#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

// Breaks a text into lines of at most `width` characters, at the last blank that fits; a
// word longer than a line is cut. The blanks at a break are dropped. An empty text is one
// empty line.
std::vector<std::string> WrapText(std::string_view text, std::size_t width);

}  // namespace durnax

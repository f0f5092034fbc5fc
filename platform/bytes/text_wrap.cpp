/*
 * Wraps text greedily, cutting at blanks where it can.
 */
#include "platform/bytes/text_wrap.h"

namespace durnax {

std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) width = 1;
  std::string_view rest = text;
  while (rest.size() > width) {
    // rfind searches positions 0..width, so a blank right after a full line counts: "abc def" at
    // width 3 cuts at 3. A cut at 0 would make no progress, so the line is cut at width instead.
    std::size_t cut = rest.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    std::string_view line = rest.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  lines.emplace_back(rest);
  return lines;
}

}  // namespace durnax

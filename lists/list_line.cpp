#include "lists/list_line.h"

#include <algorithm>

#include "lists/list_marks.h"

namespace durnax {

void PutInSlot(std::string& line, LineSlot slot, std::string_view value) {
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(slot.width));
  const auto start = static_cast<std::size_t>(slot.start - 1);
  line.replace(start, n, value.substr(0, n));
  // Names come from the converter and from files: a mark byte among them would open a field
  // or a region of its own and shift every field behind it.
  for (std::size_t i = start; i < start + n; ++i)
    if (IsListMark(static_cast<std::uint8_t>(line[i]))) line[i] = '?';
}

void PutAt(std::string& line, std::initializer_list<int> positions, char ch) {
  for (int p : positions) line[static_cast<std::size_t>(p - 1)] = ch;
}

}  // namespace durnax

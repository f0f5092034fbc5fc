#include "lists/list_line.h"

#include <algorithm>

namespace durnax {

void PutInSlot(std::string& line, LineSlot slot, std::string_view value) {
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(slot.width));
  line.replace(static_cast<std::size_t>(slot.start - 1), n, value.substr(0, n));
}

void PutAt(std::string& line, std::initializer_list<int> positions, char ch) {
  for (int p : positions) line[static_cast<std::size_t>(p - 1)] = ch;
}

}  // namespace durnax

#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace durnax {

// A text field of up to `capacity` characters as files and buffers hold it: a length byte
// and `capacity` bytes. Longer texts are cut; unused bytes are 0.
inline void PutText(std::uint8_t* p, std::string_view text, int capacity) {
  const auto n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity));
  p[0] = static_cast<std::uint8_t>(n);
  for (int i = 0; i < capacity; ++i) {
    p[1 + i] = static_cast<std::size_t>(i) < n ? static_cast<std::uint8_t>(text[i]) : 0;
  }
}

// A length byte beyond the capacity comes only from a damaged file; it is read as the
// capacity so that no byte outside the field is taken.
inline std::string GetText(const std::uint8_t* p, int capacity) {
  const int n = std::min<int>(p[0], capacity);
  return std::string(reinterpret_cast<const char*>(p + 1), static_cast<std::size_t>(n));
}

}  // namespace durnax

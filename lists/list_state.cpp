#include "lists/list_state.h"

#include <algorithm>

#include "config/configuration.h"

namespace durnax {

std::string ListItems::line(int k) const {
  if (k < 0 || k >= count()) return {};
  const auto at = static_cast<std::size_t>(k) * kLineBytes;
  const std::size_t length = std::min<std::size_t>(bytes[at], kLineBytes - 1);
  return std::string(reinterpret_cast<const char*>(&bytes[at + 1]), length);
}

ListItems LineBufferItems(const Configuration& c) {
  return ListItems{c.lineBuffer};
}

}  // namespace durnax

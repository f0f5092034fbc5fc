#include "lists/list_state.h"

#include "platform/text_field.h"
#include "ui/ui_state.h"

namespace durnax {

std::string ListItems::line(int k) const {
  if (k < 0 || k >= count()) return {};
  const auto at = static_cast<std::size_t>(k) * kLineBytes;
  return GetText(&bytes[at], kLineBytes - 1);
}

ListItems LineBufferItems(const UiState& u) {
  return ListItems{u.lineBuffer};
}

}  // namespace durnax

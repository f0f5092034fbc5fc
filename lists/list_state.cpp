/*
 * Reads list lines out of the shared 100-byte records and brings a remembered cursor and top back
 * inside the list as it now is.
 */
#include "lists/list_state.h"

#include <algorithm>

#include "platform/bytes/text_field.h"
#include "ui/ui_state.h"

namespace durnax {

std::string ListItems::line(int k) const {
  if (k < 0 || k >= count()) return {};
  const auto at = static_cast<std::size_t>(k) * kLineBytes;
  return GetText(&(*lines_)[at], kLineBytes - 1);
}

void KeepCursorInList(ListState& s, int lastWithFields) {
  // The cursor is clamped first, then top. If the cursor then lies outside rows top..top + span,
  // top moves just far enough to show it: span 13, cur 20 and top 0 give top 7.
  const int lastTop = std::max(0, s.last - s.span);
  const int cur = std::clamp<int>(s.cur, 0, std::max(0, lastWithFields));
  int top = std::clamp<int>(s.top, 0, lastTop);
  if (cur < top) top = cur;
  if (cur > top + s.span) top = cur - s.span;
  s.cur = static_cast<std::int16_t>(cur);
  s.top = static_cast<std::int16_t>(top);
}

ListItems LineBufferItems(const UiState& u) {
  return ListItems{u.lineBuffer};
}

}  // namespace durnax

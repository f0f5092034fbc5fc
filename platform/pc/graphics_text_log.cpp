/*
 * Keeps the log of drawn texts: append drops the oldest beyond kMaxTexts, and the version rises
 * only on a real change.
 */
#include "platform/pc/graphics_text_log.h"

namespace durnax {
bool DrawnTexts::covers(int x, int y, std::size_t length, const DrawnText& old) {
  constexpr int kGlyph = 8;
  const int oldEnd = old.x + kGlyph * static_cast<int>(old.text.size());
  const int end = x + kGlyph * static_cast<int>(length);
  // Example: an old 3-glyph text at x 16 ends at 40; a 4-glyph text at x 8 on the same row also
  // ends at 40, so it covers the old one.
  return old.y == y && x <= old.x && oldEnd <= end;
}

void DrawnTexts::append(int x, int y, std::uint8_t colour, std::string_view text) {
  if (items_.size() >= kMaxTexts) items_.erase(items_.begin());
  items_.push_back(DrawnText{x, y, static_cast<std::uint8_t>(colour & 15), std::string(text)});
  ++version_;
}

void DrawnTexts::clear() {
  if (items_.empty()) return;
  items_.clear();
  ++version_;
}

}  // namespace durnax

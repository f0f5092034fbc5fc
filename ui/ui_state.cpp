/*
 * Reads and writes the 100-byte slots of lineBuffer; an index outside 0..600 reads as empty and
 * writes nothing.
 */
#include "ui/ui_state.h"

#include <algorithm>

#include "platform/bytes/text_field.h"

namespace durnax {

namespace {

constexpr int kLineChars = UiState::kLineBytes - 1;

}  // namespace

std::string UiState::line(int i) const {
  const auto at = static_cast<std::size_t>(i) * kLineBytes;
  if (i < 0 || i >= kLineBufferLines || at + kLineBytes > lineBuffer.size()) return {};
  return GetText(&lineBuffer[at], kLineChars);
}

void UiState::setLine(int i, std::string_view text) {
  const auto at = static_cast<std::size_t>(i) * kLineBytes;
  if (i < 0 || i >= kLineBufferLines || at + kLineBytes > lineBuffer.size()) return;
  PutText(&lineBuffer[at], text, kLineChars);
}

void UiState::clearLines() {
  // Zeroing every byte sets each line's length byte to 0.
  std::fill(lineBuffer.begin(), lineBuffer.end(), 0);
}

}  // namespace durnax

#pragma once
#include <array>
#include <cstdint>

namespace durnax {

// Attribute of a highlighted field (the list cursor and the line editor's proposal), chosen
// by the background colour of the field's own attribute so that it stands out on it.
inline constexpr std::array<std::uint8_t, 8> cursorAttrTable = {0x70, 0x2F, 0x70, 0x0F,
                                                                0x70, 0x70, 0x70, 0x0F};

// The highlight for a field shown in `attribute`. The blink bit is not part of the
// background, so it does not select an entry.
constexpr std::uint8_t CursorAttribute(std::uint8_t attribute) {
  return cursorAttrTable[(attribute >> 4) & 7];
}

}  // namespace durnax

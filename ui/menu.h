#pragma once
#include <cstdint>
#include <string_view>

namespace durnax {

struct UiContext;

// A vertical pop-up menu from a comma-separated item text at column x, row y. Returns when
// an item is chosen (Enter, its hot key, or Esc/Ctrl+C for item 0) with `selection` naming
// it; the menu's window stays open for the caller to close.
void RunMenu(UiContext& d, int x, int y, std::string_view title, std::string_view items,
             std::uint8_t& selection);

}  // namespace durnax

#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace durnax {

struct UiContext;

// A variable the chooser offers: its number and name, in the order the list shows them.
struct VariableChoice {
  std::uint16_t number = 0;
  std::string name;
};

// The list line of a variable: one pick field of 17 characters, a blank and the name.
std::string VariableListLine(std::string_view name);

// Lets the user pick a variable by name: a window at `column` with a search line (`text` is
// its initial content) and the list of `choices`; typing jumps to the first name with a word
// that begins with the typed text. Works over the text and the graphics screen and leaves
// both, and lineBuffer, as it found them.
//
// True when the user chose: `variable` is the chosen number, 0 for an empty search line
// confirmed with Enter, and `text` the chosen or typed name. False when the user cancelled.
//
// With `emptyTakesHighlighted`, a search line that opens empty shows the highlighted name,
// and Enter on it, still empty, chooses that name; a line emptied by the user still chooses
// no variable.
bool SelectVariable(UiContext& d, int column, std::string& text, std::uint16_t& variable,
                    std::span<const VariableChoice> choices, bool emptyTakesHighlighted = false);

}  // namespace durnax

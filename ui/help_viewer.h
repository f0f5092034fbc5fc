#pragma once
#include <cstdint>
#include <string_view>

namespace durnax {

struct UiContext;

// Shows lines 0..600 of lineBuffer in a scrolling box at text column x with h + 1 visible
// lines until Esc; closes its window before it returns.
void ShowTextBox(UiContext& d, int x, int h, std::uint8_t attribute, std::string_view title,
                 std::string_view header);
// Loads the page of `topic` from a help file into lineBuffer lines 0..last. The first "#"
// line whose upper-cased text contains the upper-cased topic starts the page. False when the
// file could not be read: the user was told, and the lines are as they were.
bool LoadHelpTopic(UiContext& d, std::string_view fileName, std::string_view topic, int last);
// Shows the help page of a topic; leaves lineBuffer as it found it.
void ShowHelp(UiContext& d, std::string_view topic);

}  // namespace durnax

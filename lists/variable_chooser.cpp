/*
 * Builds the variable chooser. It fills the shared line buffer with one pick-field line per choice
 * and opens a framed window with a search line above the list. It then runs a SearchSelectionList
 * until the user accepts, cancels, or confirms an empty search that matches nothing.
 * SavedLineBuffer puts the line buffer back on every return. Over the graphics screen, the picture
 * is saved before the window opens and restored after it closes.
 */
#include "lists/variable_chooser.h"

#include <algorithm>

#include "graphics/graphics_screen.h"
#include "lists/list_line.h"
#include "lists/list_marks.h"
#include "lists/search_selection_list.h"
#include "ui/screen.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace durnax {
namespace {

// A line is 19 characters: the pick marks at both ends enclose the 16-character name slot.
constexpr std::size_t kLineChars = 19;
constexpr std::size_t kNameAt = 2;
constexpr std::size_t kNameChars = 16;

// Rows 8 to 18 of a list 18 columns wide, white on blue fields on cyan rows.
ListState ChooserGeometry(int column, int count) {
  ListState s;
  s.x = static_cast<std::int16_t>(column);
  s.y = 8;
  s.width = 18;
  s.span = 10;
  s.last = static_cast<std::int16_t>(count - 1);
  s.attr = 0x30;
  s.fieldAttr = 0x1F;
  return s;
}

// The window reaches three columns to either side of the list.
constexpr int kFirstColumn = 4;
// With the window three columns wider on each side, x + 18 + 3 stays within the screen width for
// any x up to kLastColumn, and x - 3 stays at column 1 or more for x from kFirstColumn.
constexpr int kLastColumn = TextVideo::kColumns - 21;

}  // namespace

std::string VariableListLine(std::string_view name) {
  std::string line(kLineChars, ' ');
  line.front() = static_cast<char>(list_mark::kPickField);
  line.back() = static_cast<char>(list_mark::kPickField);
  PutInSlot(line, LineSlot{static_cast<int>(kNameAt) + 1, static_cast<int>(kNameChars)}, name);
  return line;
}

bool SelectVariable(UiContext& d, int column, std::string& text, std::uint16_t& variable,
                    std::span<const VariableChoice> choices, bool emptyTakesHighlighted) {
  // Restores the line buffer on every path out of this function.
  SavedLineBuffer saved(d);
  const bool graphics = !TextScreenShown(d);
  // The picture must be taken before the window is drawn, so that restoring it after CloseWindow
  // removes the window from the graphics.
  const std::uint16_t picture = graphics ? SaveGraphicsScreen(d) : 0;

  // Choices beyond the line buffer's capacity are not offered.
  const int count =
      static_cast<int>(std::min<std::size_t>(choices.size(), UiState::kLineBufferLines));
  ListState state = ChooserGeometry(std::clamp(column, kFirstColumn, kLastColumn), count);
  d.ui.clearLines();
  for (int k = 0; k < count; ++k) d.ui.setLine(k, VariableListLine(choices[k].name));

  // The window starts five rows above the list so that the search line at y - 3 fits inside it,
  // and ends two rows below the last list row.
  OpenWindow(d, state.x - 3, state.y - 5, state.x + state.width + 3, state.y + state.span + 2,
             colour::kWhite, colour::kCyan, false, "Select Variable", "", kDoubleFrame);
  d.screen.textColor(colour::kWhite);
  d.screen.textBackground(colour::kBlue);
  // The search line is blanked across the full list width, then the text is written one column in
  // and cut to width - 1, so it never runs past the field.
  WriteAt(d, state.x, state.y - 3, std::string(static_cast<std::size_t>(state.width), ' '));
  WriteAt(d, state.x + 1, state.y - 3, std::string_view(text).substr(0, state.width - 1));

  const ListItems items = LineBufferItems(d.ui);
  bool chosen = false;
  {
    SearchSelectionList list(d, items);
    if (emptyTakesHighlighted) list.HighlightWhileEmpty();
    for (;;) {
      // Other outcomes leave text and state as the run left them, and the loop runs again from
      // there.
      list.RunSearch(state, text);
      if (state.result == list_result::kCancelled) break;
      if (state.result == list_result::kAccepted) {
        // With no choices, cur can lie outside 0..count-1, so choices is indexed only when onLine
        // holds.
        const bool onLine = state.cur >= 0 && state.cur < count;
        // Accepted with an empty line only when the highlight stood on a name.
        if (emptyTakesHighlighted && text.empty() && onLine) text = choices[state.cur].name;
        variable = !text.empty() && onLine ? choices[state.cur].number : 0;
        chosen = true;
        break;
      }
      // An empty search line that matches nothing counts as choosing no variable; a non-empty one
      // keeps the list running.
      if (state.result == list_result::kNoMatch && text.empty()) {
        variable = 0;
        chosen = true;
        break;
      }
    }
  }

  // Closing keeps the window stack in step on either screen; over graphics the picture then
  // comes back whole.
  CloseWindow(d);
  // The picture slot is released only after the restore has used it.
  if (graphics) {
    RestoreGraphicsScreen(d, picture);
    d.pictures.release(picture);
  }
  return chosen;
}

}  // namespace durnax

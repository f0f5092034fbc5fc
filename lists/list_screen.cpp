/*
 * Runs the list again and again. After each run, the result chooses the handler, until a handler
 * asks to leave; if it does not, the optional `between` hook runs before the next run.
 */
#include "lists/list_screen.h"

#include <string>

#include "lists/selection_list.h"

namespace durnax {

void RunListScreen(SelectionList& list, ListState& state, const ListOutcomes& on) {
  for (;;) {
    state.result = list_result::kCancelled;
    const std::string text = list.Run(state);
    bool leave = false;
    switch (state.result) {
      case list_result::kCancelled:
        leave = !on.cancelled || on.cancelled();
        break;
      case list_result::kAccepted:
        leave = on.accepted && on.accepted(text);
        break;
      case list_result::kCommand:
        // An empty text cannot carry a key code, so the screen stays open without calling the
        // command handler.
        leave = on.command && !text.empty() && on.command(static_cast<std::uint8_t>(text[0]));
        break;
      case list_result::kLinkBack:
        leave = on.linkBack && on.linkBack();
        break;
      // kTab and kNoMatch have no handler here: the list simply runs again.
      default:
        break;
    }
    if (leave) return;
    if (on.between) on.between();
  }
}

}  // namespace durnax

#pragma once
#include <string>

#include "lists/selection_list.h"

namespace durnax {

// A selection list with a search line three rows above the list: what is typed there moves
// the cursor at once to the first line in which a word or field begins with it; Tab
// switches between the search line and the list.
class SearchSelectionList : public SelectionList {
 public:
  using SelectionList::SelectionList;

  // `text`: the search line's initial content on entry, the chosen text on return (the
  // typed text, or the text of the field picked in the list). Outcome in state.result;
  // kNoMatch for Enter in the search line while nothing matches.
  void RunSearch(ListState& state, std::string& text);
  // A search line that opens empty shows the cursor on the current line, and Enter on it,
  // still empty, accepts that line (kAccepted with an empty text). Once something was typed
  // an empty line matches nothing again.
  void HighlightWhileEmpty() { highlightWhileEmpty_ = true; }

 protected:
  bool Find() override;

 private:
  bool TypeAheadSearch();

  bool highlightWhileEmpty_ = false;
};

// Whether `upperLine` has `upperText` at the start of a word or field: right behind a
// blank, an edit field mark or a pick field mark. Gives the byte index of the first such
// match, or npos.
std::size_t WordStartMatch(std::string_view upperLine, std::string_view upperText);

}  // namespace durnax

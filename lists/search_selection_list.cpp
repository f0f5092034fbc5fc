/*
 * Adds a search line above a selection list. Each key typed in the line editor reruns a word-start
 * search over the upper-cased items and moves the cursor to the first match. Tab hands the keys to
 * the list's own key handling until Tab brings them back to the search line.
 */
#include "lists/search_selection_list.h"

#include "graphics/boxes.h"
#include "lists/list_marks.h"
#include "ui/conversions.h"
#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/ui_context.h"

namespace durnax {
namespace {

std::string Cut(std::string text) {
  if (text.size() > kSearchTextMax) text.resize(kSearchTextMax);
  return text;
}

}  // namespace

std::size_t WordStartMatch(std::string_view upperLine, std::string_view upperText) {
  // A single blank would match at every word start, so it matches nothing, and so does an empty
  // text.
  if (upperText.empty() || upperText == " ") return std::string_view::npos;
  // The search starts at byte 1 so that the byte before a match always exists; a match at byte 0
  // is never reported.
  for (std::size_t p = upperLine.find(upperText, 1); p != std::string_view::npos;
       p = upperLine.find(upperText, p + 1)) {
    const auto before = static_cast<std::uint8_t>(upperLine[p - 1]);
    if (before == ' ' || before == list_mark::kEditField || before == list_mark::kPickField)
      return p;
  }
  return std::string_view::npos;
}

bool SearchSelectionList::Find() {
  return TypeAheadSearch();
}

bool SearchSelectionList::TypeAheadSearch() {
  searchText_ = UpperText(searchText_);
  for (int i = 0; i <= s_.last; ++i) {
    const std::string line = UpperText(Item(i));
    const std::size_t p = WordStartMatch(line, searchText_);
    if (p == std::string_view::npos) continue;
    const int oldTop = s_.top;
    s_.cur = static_cast<std::int16_t>(i);
    // Counting the marks up to and including the match gives the field it lies in. In "\x9Cab\x9C
    // \x9Dcd\x9D", "CD" at byte 6 has 3 marks before it, so it lies in field (3 + 1) / 2 = 2.
    s_.field = static_cast<std::int16_t>(FieldCount(line, p + 1));
    Centre();
    if (s_.top != oldTop) RefreshRows();
    ShowCursor();
    return true;
  }
  return false;
}

void SearchSelectionList::RunSearch(ListState& state, std::string& text) {
  s_ = state;
  searchText_ = Cut(Trim(text));
  RefreshRows();
  // On the graphics screen, a sunken box frames the list area, converting character cells to 8×12
  // pixels.
  if (!TextScreenShown(d_)) {
    SunkenBox(d_.graphics, 8 * s_.x - 10, 12 * (s_.y - 1) - 2, 8 * (s_.x + s_.width) + 2,
              12 * (s_.y + s_.span) + 2);
  }
  bool found = Find();
  // `untouched` holds only while the search text has stayed empty since the run began. Once
  // anything was typed, clearing the line does not bring the highlight back.
  bool untouched = highlightWhileEmpty_ && searchText_.empty();
  if (untouched) {
    ShowCursor();
    found = true;
  }
  bool done = false;
  while (!done) {
    LineEditor e;
    EditorStart(d_, s_.x + 1, s_.y - 3, s_.width, s_.result, searchText_, e);
    // F10 on the search line ends the run as on the list: a command the caller answers.
    e.helpKeyEnds = true;
    auto follow = [&] {
      DrawLine(s_.cur);
      searchText_ = Cut(e.text);
      found = Find();
      untouched = untouched && e.text.empty();
      if (untouched) {
        ShowCursor();
        found = true;
      }
    };
    // The first key and every key after it that leaves the editor open re-run the search. `follow`
    // first redraws the current line to remove the old cursor.
    bool editorDone = EditorFirstKey(d_, e);
    follow();
    while (!editorDone) {
      editorDone = EditorNextKey(d_, e);
      if (!editorDone) follow();
    }
    searchText_ = Cut(Trim(EditorFinish(d_, e)));
    s_.result = e.outcome;
    // Only Tab moves the keys to the list. Enter, Esc and commands end the run with the editor's
    // outcome.
    if (s_.result != list_result::kTab) break;

    // The list has the keys until it is done or Tab goes back to the search line.
    do {
      // Each key in the list starts from kCancelled, so Tab inside HandleKey never ends the run;
      // Tab is caught before HandleKey instead.
      s_.result = list_result::kCancelled;
      found = true;
      ShowCursor();
      // While the list has the keys, the search line mirrors the current field's text.
      EditorDraw(d_, Trim(CurrentFieldText()), e);
      const int oldTop = s_.top;
      std::uint8_t k = key::kCtrlA;
      // WaitKey fails only when the link comes back, and it has then already set kLinkBack as the
      // result.
      if (!WaitKey(k)) {
        DrawLine(s_.cur);
        done = true;
        break;
      }
      DrawLine(s_.cur);
      if (k == key::kTab) {
        s_.result = list_result::kTab;
        // Going back to the search line, the current field's text becomes the search text.
        searchText_ = Cut(Trim(CurrentFieldText()));
      } else if (k != key::kCtrlA) {
        // Ctrl+A ends only a plain run; here it would leave the list as if with Esc.
        done = HandleKey(k, searchText_);
      }
      if (s_.top != oldTop) RefreshRows();
    } while (!done && s_.result != list_result::kTab);
  }
  // Enter in the search line while nothing matches is not an accepted choice.
  if (s_.result == list_result::kAccepted && !found) s_.result = list_result::kNoMatch;
  state = s_;
  text = Trim(searchText_);
}

}  // namespace durnax

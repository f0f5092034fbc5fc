/*
 * Runs a key-driven list over ListItems. Run seeks the first line with fields, then loops: it
 * shows the cursor field, waits for a key (stepping the link recovery meanwhile), redraws the
 * cursor line plainly and handles the key, until the key ends the run. The whole position lives in
 * the working copy s_, which is copied back to the caller's state at the end. Rows go to the text
 * video cells, or to the graphics row drawer while the graphics screen is shown; RefreshRows
 * redraws only the rows whose text differs from the row cache.
 */
#include "lists/selection_list.h"

#include <algorithm>
#include <vector>

#include "graphics/graphics_text.h"
#include "lists/graphics_rows.h"
#include "lists/list_marks.h"
#include "ui/conversions.h"
#include "ui/cursor_attr_table.h"
#include "ui/idle_poll.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/ui_context.h"

namespace durnax {
namespace {

constexpr std::uint8_t kHighlightAttr = 0x1E;
constexpr std::string_view kFindPrompt = "Find: ";

void PutCell(UiContext& d, int column, int row, std::uint8_t ch, std::uint8_t attribute) {
  // Cells off the text screen are dropped, so a row running past the screen is clipped instead of
  // writing outside video memory.
  if (column < 1 || column > TextVideo::kColumns || row < 1 || row > TextVideo::kRows) return;
  d.machine.video.character(column, row) = ch;
  d.machine.video.attribute(column, row) = attribute;
}

void SetCellAttribute(UiContext& d, int column, int row, std::uint8_t attribute) {
  if (column < 1 || column > TextVideo::kColumns || row < 1 || row > TextVideo::kRows) return;
  d.machine.video.attribute(column, row) = attribute;
}

}  // namespace

SelectionList::SelectionList(UiContext& d, ListItems items) : d_(d), items_(items) {
  ResetRowCache();
}

void SelectionList::ResetRowCache() {
  rowCache_.reset();
}

std::string SelectionList::Item(int index) const {
  return items_.line(index);
}

int SelectionList::FieldCountOf(int index) const {
  return FieldCount(Item(index));
}

void SelectionList::ShowCursor() {
  row_ = s_.y + s_.cur - s_.top;
  // A field below 1 becomes 1. On a line without fields the count is 0, so the field also becomes
  // 0, LocateField finds nothing and the cursor has width 0.
  if (s_.field < 1) s_.field = 1;
  const std::string line = Item(s_.cur);
  const int count = FieldCount(line);
  if (s_.field > count) s_.field = static_cast<std::int16_t>(count);

  const FieldPlace place = LocateField(line, s_.field);
  fieldCol_ = s_.x + place.column;
  fieldWidth_ = place.found ? place.width : 0;
  fieldType_ = place.found ? place.type : 0;

  if (!TextScreenShown(d_)) {
    if (place.found)
      CellTextHighlighted(d_.graphics, fieldCol_, row_,
                          ShownCharacters(line).substr(place.column, place.width));
    return;
  }
  // Only attributes change, so that moving the cursor never rewrites characters.
  for (int c = fieldCol_; c < fieldCol_ + fieldWidth_; ++c)
    SetCellAttribute(d_, c, row_, CursorAttribute(s_.fieldAttr));
  // Text between two highlight marks takes kHighlightAttr on the cursor line. It is applied after
  // the field attribute, so it wins inside a field.
  bool highlight = false;
  int column = s_.x;
  for (char ch : line) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b == list_mark::kHighlight) {
      highlight = !highlight;
      continue;
    }
    if (IsListMark(b)) continue;
    if (highlight) SetCellAttribute(d_, column, row_, kHighlightAttr);
    ++column;
  }
}

void SelectionList::DrawLine(int index) {
  row_ = s_.y + index - s_.top;
  // Rows beyond the last item are drawn as a blank line, and the padding loop at the end then
  // clears them up to x + width.
  const std::string line = index > s_.last ? std::string(" ") : Item(index);
  if (!TextScreenShown(d_)) {
    DrawGraphicsRow(d_.graphics, s_.x, row_, line);
    return;
  }
  bool inField = false;
  bool inAccent = false;
  int column = s_.x;
  for (char ch : line) {
    const auto b = static_cast<std::uint8_t>(ch);
    // Any field mark toggles the state, so the mark after an opening one always closes the field,
    // whatever its type.
    if (IsFieldMark(b)) {
      inField = !inField;
      continue;
    }
    if (b == list_mark::kAccent) {
      inAccent = !inAccent;
      continue;
    }
    if (b == list_mark::kHighlight) continue;
    std::uint8_t a = s_.attr;
    if (inField) a = s_.fieldAttr;
    // The accent attribute is the row attribute plus 4 and wins over the field attribute: with
    // attr 0x70, accent cells get 0x74.
    if (inAccent) a = static_cast<std::uint8_t>(s_.attr + 4);
    PutCell(d_, column, row_, b, a);
    ++column;
  }
  // The padding runs to x + width inclusive, so a line shorter than the list leaves no old
  // characters behind.
  for (; column <= s_.x + s_.width; ++column) PutCell(d_, column, row_, ' ', s_.attr);
}

void SelectionList::RefreshRows() {
  for (int r = s_.y; r <= s_.y + s_.span; ++r) {
    // Rows outside 1..35 have no cache entry and are never drawn.
    if (!RowCache::holds(r)) continue;
    const int a = s_.top + (r - s_.y);
    const std::string text = a > s_.last ? std::string(" ") : Item(a);
    // The cache holds each row's text, not its item, so scrolling redraws only the rows whose text
    // actually changed.
    if (text == rowCache_.rows[r]) continue;
    DrawLine(a);
    rowCache_.rows[r] = text;
  }
}

bool SelectionList::SeekForward() {
  // Moves down from cur to the first item with fields and clamps the field to that item's count.
  // Top moves only when the item is below the view, putting it on the last visible row.
  for (int i = std::max<int>(s_.cur, 0); i <= s_.last; ++i) {
    const int count = FieldCountOf(i);
    if (count == 0) continue;
    s_.cur = static_cast<std::int16_t>(i);
    s_.field = static_cast<std::int16_t>(std::min<int>(s_.field, count));
    if (s_.cur - s_.span > s_.top) s_.top = static_cast<std::int16_t>(s_.cur - s_.span);
    return true;
  }
  return false;
}

bool SelectionList::SeekBackward() {
  // Moves up from cur, capped at `last`, to the first item with fields, and moves top either way
  // so that the item stays in view.
  for (int i = std::min<int>(s_.cur, s_.last); i >= 0; --i) {
    const int count = FieldCountOf(i);
    if (count == 0) continue;
    s_.cur = static_cast<std::int16_t>(i);
    s_.field = static_cast<std::int16_t>(std::min<int>(s_.field, count));
    if (s_.top > s_.cur) s_.top = s_.cur;
    if (s_.cur - s_.top > s_.span) s_.top = static_cast<std::int16_t>(s_.cur - s_.span);
    return true;
  }
  return false;
}

void SelectionList::FieldLeft() {
  if (s_.field > 1) {
    --s_.field;
  } else {
    // At field 1, the cursor moves to the last field of the nearest earlier line with fields. When
    // there is none, the whole state, top included, is restored.
    const ListState before = s_;
    --s_.cur;
    if (s_.cur >= 0 && SeekBackward())
      s_.field = static_cast<std::int16_t>(FieldCountOf(s_.cur));
    else
      s_ = before;
  }
  if (s_.cur < s_.top) s_.top = s_.cur;
}

void SelectionList::FieldRight() {
  if (s_.field < FieldCountOf(s_.cur)) {
    ++s_.field;
  } else {
    const ListState before = s_;
    ++s_.cur;
    // The next line with fields is entered at its first field. If none follows, the cursor stays
    // where it was.
    s_.field = 1;
    if (!SeekForward()) s_ = before;
  }
  if (s_.cur > s_.top + s_.span) s_.top = static_cast<std::int16_t>(s_.cur - s_.span);
}

void SelectionList::LastField() {
  s_.field = static_cast<std::int16_t>(FieldCountOf(s_.cur));
}

void SelectionList::Centre() {
  // Centre first moves to a line with fields, preferring one above. With span 13, cur 20 and last
  // 40, top becomes 20 - 6 = 14; with last 25, 14 + 13 = 27 is too far, so top becomes 12.
  if (!SeekBackward()) SeekForward();
  s_.top = static_cast<std::int16_t>(s_.cur - s_.span / 2);
  if (s_.top + s_.span > s_.last) s_.top = static_cast<std::int16_t>(s_.last - s_.span);
  if (s_.top < 0) s_.top = 0;
}

std::string SelectionList::CurrentFieldText() const {
  const std::string line = Item(s_.cur);
  const FieldPlace place = LocateField(line, s_.field);
  if (!place.found) return {};
  // The width comes from the last ShowCursor, so ShowCursor must have run for the current field
  // first. The text starts at the byte after the opening mark.
  return line.substr(place.markAt + 1, static_cast<std::size_t>(fieldWidth_));
}

std::string SelectionList::EditField(std::string_view initial) {
  int outcome = s_.result;
  // The editor gets the run's current result and gives back its own outcome, which decides whether
  // EditFieldFrom counts as accepted.
  std::string text = EditLine(d_, fieldCol_, row_, fieldWidth_, initial, outcome);
  s_.result = static_cast<std::int16_t>(outcome);
  return text;
}

bool SelectionList::EditFieldFrom(std::string_view initial, std::string& text) {
  d_.screen.setTextAttr(s_.attr);
  text = EditField(initial);
  return s_.result == list_result::kAccepted;
}

bool SelectionList::FindPrompt() {
  std::string answer = AskText(d_, kFindPrompt);
  // The typed text is cut to kSearchTextMax and upper-cased to match the upper-cased items in
  // FindNext.
  if (answer.size() > kSearchTextMax) answer.resize(kSearchTextMax);
  searchText_ = answer;
  if (searchText_.empty()) return false;
  searchText_ = UpperText(searchText_);
  return Find();
}

bool SelectionList::Find() {
  return FindNext();
}

bool SelectionList::FindNext() {
  if (s_.last < 0 || searchText_.empty()) return false;
  std::vector<int> order;
  // The search wraps and checks the current line last. With last 5 and cur 3, the order is 4, 5,
  // 0, 1, 2, 3. With cur at last, it runs 0..last and then 0..cur again, which only repeats items.
  const int from = s_.cur >= s_.last ? 0 : s_.cur + 1;
  for (int i = from; i <= s_.last; ++i) order.push_back(i);
  for (int i = 0; i <= s_.cur && i <= s_.last; ++i) order.push_back(i);
  for (int i : order) {
    // Unlike WordStartMatch, a match anywhere in the line counts.
    if (UpperText(Item(i)).find(searchText_) == std::string::npos) continue;
    s_.cur = static_cast<std::int16_t>(i);
    Centre();
    return true;
  }
  return false;
}

bool SelectionList::HandleKey(std::uint8_t k, std::string& text) {
  // A printable key opens the editor on an edit field, with the key as its first character. On a
  // key field it is returned at once. On a pick field it is ignored.
  if (k >= 32 && k <= 122) {
    if (fieldType_ == list_mark::kEditField)
      return EditFieldFrom(std::string(1, static_cast<char>(k)), text);
    if (fieldType_ == list_mark::kKeyField) {
      text = std::string(1, static_cast<char>(k));
      s_.result = list_result::kAccepted;
      return true;
    }
    return false;
  }
  switch (k) {
    case key::kCtrlA:
      // Ends the run with the result the caller preset (or kLinkBack from WaitKey).
      return true;
    case key::kTab: {
      // Tab moves right and ends the run only when the run's result is already kTab.
      const bool done = s_.result == list_result::kTab;
      FieldRight();
      return done;
    }
    case key::kEsc:
      text.clear();
      s_.result = list_result::kCancelled;
      return true;
    case key::kEnter:
      // Enter on an edit field accepts with an empty text; on other fields it returns the field's
      // text.
      text = fieldType_ == list_mark::kEditField ? std::string() : CurrentFieldText();
      s_.result = list_result::kAccepted;
      return true;
    case key::kRight:
      if (fieldType_ == list_mark::kEditField) return EditFieldFrom("", text);
      FieldRight();
      return false;
    case key::kUp:
    case key::kPgUp: {
      const int step = k == key::kUp ? 1 : s_.span;
      // Up and PgUp stop at item 0, then settle on a line with fields, looking upward first.
      s_.cur = static_cast<std::int16_t>(s_.cur <= step ? 0 : s_.cur - step);
      if (!SeekBackward()) SeekForward();
      return false;
    }
    case key::kDown:
    case key::kPgDn: {
      const int step = k == key::kDown ? 1 : s_.span;
      // Down and PgDn stop at the last item, then settle on a line with fields, looking downward
      // first.
      s_.cur = static_cast<std::int16_t>(s_.cur + step > s_.last ? s_.last : s_.cur + step);
      if (!SeekForward()) SeekBackward();
      if (s_.top < 0) s_.top = 0;
      return false;
    }
    case key::kShiftTab:
    case key::kLeft:
      FieldLeft();
      return false;
    case key::kHome:
      s_.field = 1;
      return false;
    case key::kEnd:
      LastField();
      return false;
    case key::kCtrlPgUp:
      s_.cur = 0;
      s_.field = 1;
      SeekForward();
      // The first line with fields may lie below the first page; it stays in view.
      s_.top = 0;
      if (s_.cur > s_.top + s_.span) s_.top = static_cast<std::int16_t>(s_.cur - s_.span);
      return false;
    case key::kCtrlPgDn: {
      const ListState before = s_;
      s_.cur = s_.last;
      s_.field = 1;
      // When no line with fields exists, the state is restored so that Ctrl+PgDn changes nothing.
      if (!SeekBackward()) s_ = before;
      return false;
    }
    case key::kAltF:
      FindPrompt();
      return false;
    case key::kAltN:
      if (searchText_.empty())
        FindPrompt();
      else
        Find();
      return false;
    default:
      break;
  }
  // Codes from 129 up to F10 end the run as commands; the text carries the single key code.
  if (k >= 129 && k <= key::kF10) {
    text = std::string(1, static_cast<char>(k));
    s_.result = list_result::kCommand;
    return true;
  }
  return false;
}

bool SelectionList::WaitKey(std::uint8_t& k) {
  for (;;) {
    // Without link recovery, this polls until IdlePoll reports a waiting key. During recovery,
    // each pass takes one step. When the link returns, the result becomes kLinkBack, Ctrl+A is
    // handed back and false is returned, so the caller ends the run.
    if (!LinkRecoveryPending(d_)) {
      if (IdlePoll(d_)) break;
      continue;
    }
    LinkRecoveryStep(d_);
    // The poll runs the recovery step too; the link may come back inside it.
    const bool keyWaiting = !LinkRecoveryPending(d_) || IdlePoll(d_);
    if (!LinkRecoveryPending(d_)) {
      s_.result = list_result::kLinkBack;
      k = key::kCtrlA;
      return false;
    }
    if (keyWaiting) break;
  }
  k = ReadKeyCode(d_);
  return true;
}

std::string SelectionList::Run(ListState& state) {
  // Each run starts without search text, so Alt+N first prompts.
  searchText_.clear();
  s_ = state;
  RefreshRows();
  std::string text;
  // A list without any line that has fields ends at once as cancelled.
  if (!SeekForward()) {
    s_.result = list_result::kCancelled;
    state = s_;
    return text;
  }
  bool done = false;
  while (!done) {
    ShowCursor();
    const int oldCur = s_.cur, oldTop = s_.top;
    std::uint8_t k = key::kCtrlA;
    // The return value is not needed: on link back, k stays Ctrl+A, and HandleKey ends the run
    // with kLinkBack already set.
    WaitKey(k);
    // Drawing the line plainly removes the cursor attributes before the key moves the cursor or
    // the field.
    DrawLine(s_.cur);
    done = HandleKey(k, text);
    // A move that keeps cur and top needs no refresh, because the next ShowCursor redraws the
    // field.
    if (s_.cur != oldCur || s_.top != oldTop) RefreshRows();
  }
  state = s_;
  return text;
}

}  // namespace durnax

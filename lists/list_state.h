#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace durnax {

struct UiState;

// What a list run ended with.
namespace list_result {
constexpr int kCancelled = 0;  // Esc, no item with a field, or an edit left with Esc
constexpr int kAccepted = 1;   // Enter on a field, a confirmed edit, a key on a key field
constexpr int kTab = 2;        // an edit left with Tab; the search list switches sides
constexpr int kCommand = 3;    // function key or Alt combination: the text is its key code
constexpr int kLinkBack = 4;   // the converter link came back while the list waited
constexpr int kNoMatch = 5;    // search list: Enter while the search text matches nothing
}  // namespace list_result

// Position and geometry of a list, kept by the screen that runs it so that the cursor
// survives from one visit to the next.
struct ListState {
  std::int16_t cur = 0;    // current item
  std::int16_t field = 1;  // current field of the current item, from 1
  std::int16_t top = 0;    // item on the first list row
  std::int16_t last = -1;  // last item, -1 when there is none
  std::int16_t x = 1;      // column of every row's first character
  std::int16_t y = 1;      // row of the first list row
  std::int16_t width = 0;  // text screen: a row is cleared up to column x + width
  std::int16_t span = 0;   // visible rows minus one
  std::int16_t result = 0;
  std::uint8_t attr = 0x07;       // attribute of a row
  std::uint8_t fieldAttr = 0x07;  // attribute of the cells of fields
};

// The lines a list shows: line k is the 100-byte record at k * 100 (a length byte and up
// to 99 characters). Lines beyond the buffer read as empty. The list refers to the buffer
// itself, never to its storage, so a screen in between that puts back or replaces the
// buffer's contents cannot leave the list reading freed memory.
class ListItems {
 public:
  static constexpr int kLineBytes = 100;

  explicit ListItems(const std::vector<std::uint8_t>& lines) : lines_(&lines) {}
  // A list outlives the expression that built it: a temporary buffer would be gone.
  explicit ListItems(std::vector<std::uint8_t>&&) = delete;

  int count() const { return static_cast<int>(lines_->size() / kLineBytes); }
  std::string line(int k) const;

 private:
  const std::vector<std::uint8_t>* lines_;
};

// Keeps a position remembered from an earlier visit on the list as it is now: the lines may
// have changed meanwhile, and a cursor beyond the last item with fields would end every run
// at once. `lastWithFields` is that item (the list's `last` may lie behind it on rows
// without fields).
void KeepCursorInList(ListState& s, int lastWithFields);

// The shared lineBuffer as list items.
ListItems LineBufferItems(const UiState& u);

}  // namespace durnax

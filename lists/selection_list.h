#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "lists/list_state.h"
#include "lists/row_cache.h"

namespace durnax {

// The longest text a list searches for.
inline constexpr std::size_t kSearchTextMax = 24;

struct UiContext;

// The table widget of every list screen: shows the rows y .. y + span of a list of lines,
// puts a cursor on one field, moves between fields and lines, pages, searches (Alt+F asks,
// Alt+N finds the next line), edits a field in place with the line editor or picks one,
// and reports what the user did in state.result.
//
// Use: construct over the lines for one visit of a screen, call Run until the result is
// kCancelled, handling the other outcomes in between (RunListScreen does that loop).
class SelectionList {
 public:
  // Draws nothing: every run draws the rows whose text changed, the first run all of them.
  SelectionList(UiContext& d, ListItems items);
  virtual ~SelectionList() = default;
  SelectionList(const SelectionList&) = delete;
  SelectionList& operator=(const SelectionList&) = delete;

  // Forgets what the rows show, so that the next run redraws all of them; for screens that
  // refilled their lines and reopened their window.
  void ResetRowCache();

  // One run from the caller's position over the caller's geometry; returns the chosen or
  // edited text, the outcome in state.result, and leaves the position in state.
  // Pre: state.y .. state.y + state.span lie within rows 1..35.
  std::string Run(ListState& state);

 protected:
  // The operations the variants differ in.
  virtual void ShowCursor();
  virtual void DrawLine(int index);
  virtual bool Find();

  void RefreshRows();
  bool SeekForward();
  bool SeekBackward();
  void FieldLeft();
  void FieldRight();
  void LastField();
  void Centre();
  std::string CurrentFieldText() const;
  std::string EditField(std::string_view initial);
  // Edits the current edit field from `initial`; true when the edit was confirmed.
  bool EditFieldFrom(std::string_view initial, std::string& text);
  // Every key of a run: true when it ends the run, the outcome in s_.result.
  bool HandleKey(std::uint8_t key, std::string& text);
  bool FindPrompt();
  bool FindNext();
  // Waits for a key while keeping the link supervision running. False when the link came
  // back meanwhile: the result is then kLinkBack.
  bool WaitKey(std::uint8_t& key);
  std::string Item(int index) const;
  int FieldCountOf(int index) const;

  UiContext& d_;
  ListItems items_;
  int row_ = 0;
  int fieldCol_ = 0;
  int fieldWidth_ = 0;
  std::uint8_t fieldType_ = 0;
  std::string searchText_;
  ListState s_;
  RowCache rowCache_;
};

}  // namespace durnax

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lists/list_state.h"

namespace durnax {

struct EditorContext;

// The outline the parameter editor and the display editor fill in: a window with a title,
// a key bar and two heading rows over a list with one line for each listed entry 1 ..
// entries - 1 of a table, padded up to the last visible row with a bordered row without
// fields. The user edits the fields in place; the list is built again whenever what it
// shows may have changed (a function key that says so, the link's return, `stale`).
struct ListEditor {
  ListState& list;   // the editor's state
  ListState start;   // the geometry, and the position at start-up
  int windowMargin;  // columns from the window's left frame to the list
  std::string_view title;
  std::function<std::string()> keyBar;
  std::string_view heading1, heading2;
  std::string_view helpTopic;  // F10

  int entries;
  std::function<bool(int)> listed;
  std::function<std::string(int)> line;
  std::string_view blankRow;
  std::function<void()> beforeBuild = {};  // optional

  // The text the list returned for the current field, at most kEditorTextMax characters;
  // empty for Enter on an edit field.
  std::function<void(std::string_view)> apply;
  // A function key other than F10; true when the list must be built again.
  std::function<bool(std::uint8_t key)> command;
  // Optional: asked before the editor is left and before a function key acts; false keeps
  // the user in the list.
  std::function<bool()> valid = {};
  // Optional: true when the table changed behind the list, which is then built again.
  std::function<bool()> stale = {};
};

// The longest text an edit hands on.
inline constexpr std::size_t kEditorTextMax = 16;

// The position and geometry at start-up.
void ResetListEditor(const ListEditor& e);

// Draws the screen, its window and headings, fills lineBuffer with the listed entries and
// sets the list's geometry and `last` (-1 when nothing is listed). The caller's list must
// then forget its rows.
void BuildListEditor(EditorContext& d, const ListEditor& e);

// Runs the editor until the user leaves it: the status indicator sits inside the window's
// last row, and lineBuffer comes back as it was.
void RunListEditor(EditorContext& d, const ListEditor& e);

}  // namespace durnax

#include "editors/list_editor.h"

#include "config/status_indicator_scope.h"
#include "editors/editor_context.h"
#include "lists/list_screen.h"
#include "lists/selection_list.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

// The indicator sits inside the window's last row while an editor is open.
constexpr std::uint8_t kIndicatorMode = 0;
constexpr std::uint8_t kIndicatorColumn = 55;
constexpr std::uint8_t kIndicatorRow = 24;

void OpenEditorWindow(EditorContext& d, const ListEditor& e) {
  const ListState& s = e.list;
  DrawBackground(d);
  FillRow(d, TextVideo::kRows, colour::kBlue);
  OpenWindow(d, s.x - e.windowMargin, s.y - 3, s.x + s.width + 2, s.y + s.span + 2, colour::kWhite,
             colour::kCyan, true, e.title, e.keyBar(), kSingleFrame);
  d.screen.textColor(colour::kBlack);
  d.screen.textBackground(colour::kCyan);
  WriteAt(d, s.x, s.y - 2, e.heading1);
  WriteAt(d, s.x, s.y - 1, e.heading2);
}

// Closes the window and lines of the last build, then builds again.
void Rebuild(EditorContext& d, const ListEditor& e, SelectionList& list) {
  CloseWindow(d);
  BuildListEditor(d, e);
  list.ResetRowCache();
}

void RunEditorList(EditorContext& d, const ListEditor& e) {
  SelectionList list(d, LineBufferItems(d.ui));
  ListOutcomes on;
  on.cancelled = [&] { return !e.valid || e.valid(); };
  on.accepted = [&](std::string_view text) {
    e.apply(text.substr(0, kEditorTextMax));
    // The field may still show what was typed; the row must show the table again even
    // when its line did not change.
    list.ResetRowCache();
    return false;
  };
  on.command = [&](std::uint8_t code) {
    if (e.valid && !e.valid()) return false;
    if (code == key::kF10)
      ShowHelp(d, e.helpTopic);
    else if (e.command(code))
      Rebuild(d, e, list);
    return false;
  };
  on.linkBack = [&] {
    // The converter may have come back with other values or another configuration.
    Rebuild(d, e, list);
    return false;
  };
  on.between = [&] {
    if (e.stale && e.stale()) Rebuild(d, e, list);
  };
  RunListScreen(list, e.list, on);
}

}  // namespace

void ResetListEditor(const ListEditor& e) {
  e.list = e.start;
}

void BuildListEditor(EditorContext& d, const ListEditor& e) {
  ListState& s = e.list;
  if (e.beforeBuild) e.beforeBuild();
  s.x = e.start.x;
  s.y = e.start.y;
  s.width = e.start.width;
  s.span = e.start.span;
  s.attr = e.start.attr;
  s.fieldAttr = e.start.fieldAttr;
  OpenEditorWindow(d, e);
  int item = 0;
  for (int n = 1; n < e.entries; ++n) {
    if (e.listed(n)) d.ui.setLine(item++, e.line(n));
  }
  const int lastEntry = item - 1;
  if (item > 0) {
    // Bordered rows without fields fill a short list, so the cursor never rests on them.
    while (item <= s.span) d.ui.setLine(item++, e.blankRow);
  }
  s.last = static_cast<std::int16_t>(item - 1);
  KeepCursorInList(s, lastEntry);
}

void RunListEditor(EditorContext& d, const ListEditor& e) {
  const StatusIndicatorScope indicator(d.config, kIndicatorMode, kIndicatorColumn, kIndicatorRow);
  SavedLineBuffer saved(d);

  BuildListEditor(d, e);
  if (e.list.last < 0) {
    ShowWarning(d, "No Config data. Please Read Configuration", true);
  } else {
    RunEditorList(d, e);
  }
  CloseWindow(d);
}

}  // namespace durnax

#include "config/file_selection.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "config/config_context.h"
#include "lists/list_marks.h"
#include "lists/search_selection_list.h"
#include "ui/conversions.h"
#include "ui/file_checks.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {
constexpr std::string_view kHelpTopic = "Select File";
}  // namespace

namespace {

constexpr int kFieldColumns = 14;
// A name starts in the second column of its field, so the type-ahead search finds it
// behind the blank; the field holds 13 characters of it.
constexpr std::size_t kNameColumns = kFieldColumns - 1;
constexpr char kSeparator = '\xB3';
constexpr int kFilledRows = 13;  // rows 0..12: the list's visible rows

// The window and its list.
constexpr int kWindowLeft = 27, kWindowTop = 4, kWindowRight = 61, kWindowBottom = 23;
constexpr int kLabelColumn = 30, kNameLabelRow = 5, kFilesLabelRow = 8;
constexpr int kNameColumn = 31, kNameRow = 6, kNameFieldWidth = 28;
constexpr int kListColumn = 30, kListRow = 9, kListWidth = 28, kListSpan = 12;
constexpr std::uint8_t kListAttribute = 0x70;

std::string PickField(std::string_view name) {
  std::string field(kFieldColumns, ' ');
  field.replace(1, std::min(name.size(), kNameColumns), name.substr(0, kNameColumns));
  return static_cast<char>(list_mark::kPickField) + field +
         static_cast<char>(list_mark::kPickField);
}

void DrawFileWindow(ConfigContext& d, const std::string& name) {
  OpenWindow(d, kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, colour::kWhite, colour::kCyan,
             true, "Select File", "~ESC~", kDoubleFrame);
  WriteAt(d, kLabelColumn, kNameLabelRow, "Name");
  WriteAt(d, kLabelColumn, kFilesLabelRow, "Files");
  d.screen.textColor(colour::kWhite);
  d.screen.textBackground(colour::kBlue);
  std::string field = name.substr(0, kNameFieldWidth);
  field.resize(kNameFieldWidth, ' ');
  WriteAt(d, kNameColumn, kNameRow, field);
}

// The base name: what follows the last directory or drive separator, up to the point.
bool HasBaseName(std::string_view name) {
  const std::size_t start = name.find_last_of("\\:");
  const std::string_view leaf = start == std::string_view::npos ? name : name.substr(start + 1);
  return !leaf.empty() && leaf.front() != '.';
}

// The typed or picked text as a file name, or empty when it is no acceptable name.
std::string AcceptedName(ConfigContext& d, std::string text, std::string_view extension,
                         int capacity) {
  if (text.find('.') == std::string::npos) {
    text += '.';
    text += extension;
  }
  text = UpperText(text);
  if (!HasBaseName(text) || static_cast<int>(text.size()) > capacity) return {};
  if (!ValidFileName(d, text, extension)) return {};
  return text;
}

// A host name may hold the bytes that mark the list's fields and highlights; written into a
// row it would split the row's fields. No such name passes the name test, so it could not
// be chosen anyway.
bool HoldsListMarks(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char ch) {
    const auto b = static_cast<std::uint8_t>(ch);
    return b != list_mark::kAccent && IsListMark(b);
  });
}

}  // namespace

std::vector<std::string> StrippedFileNames(const std::vector<std::string>& names, int strip) {
  std::vector<std::string> out;
  for (const std::string& name : names) {
    if (static_cast<int>(name.size()) <= strip || HoldsListMarks(name)) continue;
    // A host name beyond ASCII has no exact DOS name to show or to choose.
    if (std::any_of(name.begin(), name.end(), [](char ch) { return ch & 0x80; })) continue;
    std::string shown = name.substr(0, name.size() - static_cast<std::size_t>(strip));
    if (shown.size() > kNameColumns) continue;
    if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(std::move(shown));
  }
  return out;
}

std::string FileListRow(std::string_view first, std::string_view second) {
  return PickField(first) + kSeparator + PickField(second);
}

std::string EmptyFileListRow() {
  return std::string(kFieldColumns, ' ') + kSeparator;
}

int ListFiles(ConfigContext& d, std::string_view pattern, int strip) {
  const std::vector<std::string> names = StrippedFileNames(d.machine.files.search(pattern), strip);
  const int maxRows = UiState::kLineBufferLines;
  int row = 0;
  for (std::size_t i = 0; i < names.size() && row < maxRows; i += 2, ++row) {
    d.ui.setLine(row, FileListRow(names[i], i + 1 < names.size() ? names[i + 1] : ""));
  }
  for (; row < kFilledRows; ++row) d.ui.setLine(row, EmptyFileListRow());
  return row - 1;
}

bool SelectFile(ConfigContext& d, std::string& name, std::string_view extension, int strip,
                int capacity) {
  if (extension.empty()) return false;
  SavedLineBuffer saved(d);

  DrawFileWindow(d, name);
  ListState state;
  state.cur = 0;
  state.field = 1;
  state.top = 0;
  state.last = static_cast<std::int16_t>(ListFiles(d, "*." + std::string(extension), strip));
  state.x = kListColumn;
  state.y = kListRow;
  state.width = kListWidth;
  state.span = kListSpan;
  state.attr = kListAttribute;
  state.fieldAttr = kListAttribute;

  bool chosen = false;
  {
    const ListItems items = LineBufferItems(d.ui);
    SearchSelectionList list(d, items);
    std::string text = name;
    for (;;) {
      const std::string before = text;
      list.RunSearch(state, text);
      if (state.result == list_result::kCancelled) break;
      if (state.result == list_result::kCommand) {
        // From the list the command's text is its key; from the name line, what was typed.
        const bool fromList = text.size() == 1 && static_cast<std::uint8_t>(text[0]) >= 129;
        if (!fromList || static_cast<std::uint8_t>(text[0]) == key::kF10) ShowHelp(d, kHelpTopic);
        if (fromList) text = before;
        continue;
      }
      if (state.result != list_result::kAccepted && state.result != list_result::kNoMatch) {
        continue;
      }
      const std::string accepted = AcceptedName(d, text, extension, capacity);
      if (!accepted.empty()) {
        name = accepted;
        chosen = true;
        break;
      }
      Beep(d);
    }
  }
  CloseWindow(d);
  return chosen;
}

bool ConfirmOverwrite(ConfigContext& d, std::string_view name) {
  if (!FileExists(d, name, false)) return true;
  return AskYesNo(d, "File exists! Overwrite?  <Y> <N>");
}

}  // namespace durnax

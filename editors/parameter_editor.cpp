#include "editors/parameter_editor.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config/status_indicator_scope.h"
#include "editors/documentation.h"
#include "editors/editor_context.h"
#include "editors/parameter_entry.h"
#include "editors/parameter_file.h"
#include "editors/parameter_line.h"
#include "link/converter_queries.h"
#include "link/parameter_exchange.h"
#include "link/transactions.h"
#include "lists/selection_list.h"
#include "platform/real6/decimal_text.h"
#include "protocol/commands.h"
#include "ui/conversions.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::string_view kTitle = "Edit Parameter";
constexpr std::string_view kKeyBar =
    " ~F1~-Def_Para ~F2~-Save ~F3~-Load ~F4~-Docu ~F5~-Prog_EE  ~F6~-bits";
constexpr std::size_t kReturnedTextMax = 16;

// The indicator sits inside the window's last row while the editor is open.
constexpr std::uint8_t kIndicatorMode = 0;
constexpr std::uint8_t kIndicatorColumn = 55;
constexpr std::uint8_t kIndicatorRow = 24;

void OpenEditorWindow(EditorContext& d) {
  const ListState& s = d.parameterEditor.list;
  DrawBackground(d);
  FillRow(d, TextVideo::kRows, colour::kBlue);
  OpenWindow(d, s.x - 1, s.y - 3, s.x + s.width + 2, s.y + s.span + 2, colour::kWhite,
             colour::kCyan, true, kTitle, kKeyBar, kSingleFrame);
  d.screen.textColor(colour::kBlack);
  d.screen.textBackground(colour::kCyan);
  WriteAt(d, s.x, s.y - 2, kParameterHeading1);
  WriteAt(d, s.x, s.y - 1, kParameterHeading2);
}

int LineNumber(const EditorContext& d, int item) {
  const std::string line = d.ui.line(item);
  long number = -1;
  if (line.size() < 5 || !ParseDecimalInteger(Trim(line.substr(1, 4)), number)) return -1;
  return (number >= 1 && number < Configuration::kParameters) ? static_cast<int>(number) : -1;
}

// Closes the window and lines of the last build, then builds again.
void RebuildParameterList(EditorContext& d, SelectionList& list) {
  CloseWindow(d);
  BuildParameterList(d);
  list.ResetRowCache();
}

void RunCommandKey(EditorContext& d, SelectionList& list, std::uint8_t code) {
  switch (code) {
    case key::kF1:
      if (SetDefaultParameters(d)) RebuildParameterList(d, list);
      break;
    case key::kF2:
      SaveParameterFile(d);
      break;
    case key::kF3:
      if (LoadParameterFile(d)) {
        ReadAllParameters(d);
        RebuildParameterList(d, list);
      }
      break;
    case key::kF4:
      DocumentParameters(d, true);
      break;
    case key::kF5:
      ProgramEeprom(d);
      break;
    case key::kF6:
      ShowHelp(d, "Status and Control bits");
      break;
    case key::kF10:
      ShowHelp(d, "Edit Parameter");
      break;
    default:
      break;
  }
}

void RunParameterList(EditorContext& d) {
  ListState& state = d.parameterEditor.list;
  const ListItems items = LineBufferItems(d.ui);
  SelectionList list(d, state, items);
  for (;;) {
    state.result = list_result::kCancelled;
    std::string text = list.Run(state, items);
    if (text.size() > kReturnedTextMax) text.resize(kReturnedTextMax);
    switch (state.result) {
      case list_result::kCancelled:
        return;
      case list_result::kAccepted:
        if (text.empty()) break;
        ApplyParameterEdit(d, text);
        // The field still shows what was typed; the row must show the table again even
        // when its line did not change.
        list.ResetRowCache();
        break;
      case list_result::kCommand:
        if (!text.empty()) RunCommandKey(d, list, static_cast<std::uint8_t>(text[0]));
        break;
      case list_result::kLinkBack:
        RebuildParameterList(d, list);
        break;
      default:
        break;
    }
    const ParameterEditorState& e = d.parameterEditor;
    if (e.listedReads != d.config.parameterReads || e.listedLoads != d.config.tableLoads)
      RebuildParameterList(d, list);
  }
}

}  // namespace

void BuildParameterList(EditorContext& d) {
  ListState& s = d.parameterEditor.list;
  d.parameterEditor.listedReads = d.config.parameterReads;
  d.parameterEditor.listedLoads = d.config.tableLoads;
  OpenEditorWindow(d);
  int item = 0;
  for (int n = 1; n < Configuration::kParameters; ++n) {
    if (!ParameterListed(d.config, n)) continue;
    d.ui.setLine(item++, FormatParameterLine(d.config, n));
  }
  const int lastParameter = item - 1;
  if (item > 0) {
    // Bordered rows without fields fill a short list, so the cursor never rests on them.
    while (item <= s.span) d.ui.setLine(item++, kBlankParameterRow);
  }
  s.last = static_cast<std::int16_t>(item - 1);
  KeepCursorInList(s, lastParameter);
}

void ApplyParameterEdit(EditorContext& d, std::string_view text) {
  const ListState& s = d.parameterEditor.list;
  const int number = LineNumber(d, s.cur);
  if (number < 0) return;
  if (ParameterLocked(d.config, number)) {
    ShowWarning(d, " No write permission! ", false);
    return;
  }
  const auto value = EnteredParameterValue(d.config, number, s.field, text);
  if (value) {
    WriteParameter(d, number, static_cast<std::int16_t>(*value));
  } else {
    Beep(d);
  }
  d.ui.setLine(s.cur, FormatParameterLine(d.config, number));
}

bool SetDefaultParameters(EditorContext& d) {
  if (!AskYesNo(d, "Overwrite all parameters with default values?")) return false;
  if (!ReadyForFirstWrite(d)) return false;
  SetCommand(d, command::kDefaults, {command::kDefaultsKey});
  SendOnly(d);
  ++d.parameterChanges;
  ReadAllParameters(d);
  return true;
}

EepromOutcome ProgramEeprom(EditorContext& d) {
  const std::uint8_t status = ReadEepromStatus(d);
  if (status == command::kEepromWritable) {
    if (!AskYesNo(d, "Overwrite EEPROM?  <Y> <N>") || !ReadyForFirstWrite(d))
      return EepromOutcome::kDeclined;
    SetCommand(d, command::kProgramEeprom);
    SendOnly(d);
    return EepromOutcome::kProgrammed;
  }
  if (status == command::kIgnitionOff) {
    ShowHelp(d, "Ignition off");
    return EepromOutcome::kIgnitionOff;
  }
  ShowHelp(d, "EEPROM write");
  return EepromOutcome::kNotReady;
}

void EditParameters(EditorContext& d) {
  const StatusIndicatorScope indicator(d.config, kIndicatorMode, kIndicatorColumn, kIndicatorRow);
  SavedLineBuffer saved(d);

  BuildParameterList(d);
  if (d.parameterEditor.list.last < 0) {
    ShowWarning(d, "No Config data. Please Read Configuration", true);
  } else {
    RunParameterList(d);
  }
  CloseWindow(d);
}

void ResetParameterEditorState(EditorContext& d) {
  ListState& s = d.parameterEditor.list;
  s.cur = 1;
  s.field = 1;
  s.top = 0;
  s.last = 1;
  s.x = 3;
  s.y = 5;
  s.width = 72;
  s.span = 18;
  s.result = 0;
  s.attr = 0x70;
  s.fieldAttr = 0x70;
}

}  // namespace durnax

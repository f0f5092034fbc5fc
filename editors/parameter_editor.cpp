/*
 * Describes the parameter editor as a ListEditor and runs, builds or resets it through the shared
 * list-editor code. ParameterEditor ties the list to the parameter table: which numbers are
 * listed, how a line is formatted, how typed text is applied and which function keys act. The read
 * and load counters recorded before each build let stale report when the table has changed since,
 * so that the list is built again.
 */
#include "editors/parameter_editor.h"

#include <cstdint>
#include <string>

#include "editors/documentation.h"
#include "editors/editor_context.h"
#include "editors/list_editor.h"
#include "editors/parameter_entry.h"
#include "editors/parameter_file.h"
#include "editors/parameter_line.h"
#include "link/converter_queries.h"
#include "link/parameter_exchange.h"
#include "link/transactions.h"
#include "platform/real6/decimal_text.h"
#include "protocol/commands.h"
#include "ui/conversions.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace durnax {
namespace {

constexpr std::string_view kKeyBar =
    " ~F1~-Def_Para ~F2~-Save ~F3~-Load ~F4~-Docu ~F5~-Prog_EE  ~F6~-bits";

// Takes the number from the four characters after the first. A line that is too short, a blank row
// or a number outside 1 to kParameters - 1 gives -1, and the edit is dropped.
int LineNumber(const EditorContext& d, int item) {
  const std::string line = d.ui.line(item);
  long number = -1;
  if (line.size() < 5 || !ParseDecimalInteger(Trim(line.substr(1, 4)), number)) return -1;
  return (number >= 1 && number < Configuration::kParameters) ? static_cast<int>(number) : -1;
}

// True when the list must be built again.
bool RunCommandKey(EditorContext& d, std::uint8_t code) {
  switch (code) {
    case key::kF1:
      return SetDefaultParameters(d);
    case key::kF2:
      SaveParameterFile(d);
      return false;
    case key::kF3:
      // A load can write values to the converter from the compare screen, so every parameter is
      // read again before the list is rebuilt.
      if (!LoadParameterFile(d)) return false;
      ReadAllParameters(d);
      return true;
    case key::kF4:
      DocumentParameters(d, true);
      return false;
    case key::kF5:
      ProgramEeprom(d);
      return false;
    case key::kF6:
      ShowHelp(d, "Status and Control bits");
      return false;
    default:
      return false;
  }
}

// The lambdas hold references to d and its parameter editor state, so the returned description
// must not be used once d is gone.
ListEditor ParameterEditor(EditorContext& d) {
  ParameterEditorState& state = d.parameterEditor;
  return ListEditor{
      .list = state.list,
      .start = {.cur = 1,
                .last = 1,
                .x = 3,
                .y = 5,
                .width = 72,
                .span = 18,
                .attr = 0x70,
                .fieldAttr = 0x70},
      .windowMargin = 1,
      .title = "Edit Parameter",
      .keyBar = [] { return std::string(kKeyBar); },
      .heading1 = kParameterHeading1,
      .heading2 = kParameterHeading2,
      .helpTopic = "Edit Parameter",
      .entries = Configuration::kParameters,
      .listed = [&d](int n) { return ParameterListed(d.config, n); },
      .line = [&d](int n) { return FormatParameterLine(d.config, n); },
      .blankRow = kBlankParameterRow,
      .beforeBuild =
          [&d, &state] {
            // Recording the counters just before a build keeps stale false until the next
            // parameter read or table load.
            state.listedReads = d.config.parameterReads;
            state.listedLoads = d.config.tableLoads;
          },
      // Enter on a field without typing changes nothing.
      .apply =
          [&d](std::string_view text) {
            if (!text.empty()) ApplyParameterEdit(d, text);
          },
      .command = [&d](std::uint8_t code) { return RunCommandKey(d, code); },
      .stale =
          [&d, &state] {
            return state.listedReads != d.config.parameterReads ||
                   state.listedLoads != d.config.tableLoads;
          },
  };
}

}  // namespace

void BuildParameterList(EditorContext& d) {
  BuildListEditor(d, ParameterEditor(d));
}

void ApplyParameterEdit(EditorContext& d, std::string_view text) {
  const ListState& s = d.parameterEditor.list;
  const int number = LineNumber(d, s.cur);
  if (number < 0) return;
  // A locked parameter is refused before the text is parsed: nothing is written and the line is
  // not formatted again.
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
  // The line is formatted again after both a write and a beep, so the typed text is replaced by
  // what the table holds.
  d.ui.setLine(s.cur, FormatParameterLine(d.config, number));
}

bool SetDefaultParameters(EditorContext& d) {
  if (!AskYesNo(d, "Overwrite all parameters with default values?")) return false;
  // The defaults command goes out only after the question and the readiness check; the change
  // counter then goes up and every value is read back so the table matches the converter.
  if (!ReadyForFirstWrite(d)) return false;
  SetCommand(d, command::kDefaults, {command::kDefaultsKey});
  SendOnly(d);
  ++d.parameterChanges;
  ReadAllParameters(d);
  return true;
}

EepromOutcome ProgramEeprom(EditorContext& d) {
  // Only the writable status leads to the question; ignition off and every other status show a
  // help page instead.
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
  RunListEditor(d, ParameterEditor(d));
}

void ResetParameterEditorState(EditorContext& d) {
  ResetListEditor(ParameterEditor(d));
}

}  // namespace durnax

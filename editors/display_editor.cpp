/*
 * Describes the display editor as a ListEditor and hands it to the shared list editor for
 * building, running and resetting, so all three use the same window, headings and callbacks. Edits
 * go through ApplyDisplayEdit, which changes the variable table directly and reformats the line.
 * F1 to F3 save, load or rename, and each reports whether the list must be rebuilt. CheckAllScales
 * acts as the gate before leaving or acting on a function key, and it moves the cursor to the
 * first faulty scale.
 */
#include "editors/display_editor.h"

#include <cstdint>
#include <string>

#include "config/config_files.h"
#include "config/file_operations.h"
#include "editors/display_line.h"
#include "editors/display_rules.h"
#include "editors/editor_context.h"
#include "editors/list_editor.h"
#include "platform/real6/decimal_text.h"
#include "ui/conversions.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace durnax {
namespace {

// The bar ends with the current project name, so it is put together from this start each time it
// is drawn.
constexpr std::string_view kKeyBarStart = " ~F1~-SAVE_Cfg  ~F2~-LOAD_Cfg  ~F3~-Project_Name= ";
// At the customer level the variables the list leaves out show no instruments either.
void DropHiddenInstruments(Configuration& c) {
  // Below user level 2 nothing is dropped. Variable 0 and unnamed variables are never touched.
  if (c.userLevel < 2) return;
  for (int v = 1; v < Configuration::kVariables; ++v) {
    VariableDef& def = c.variableDefs[v];
    if (def.name.empty() || DisplayListed(c, v)) continue;
    def.instrA = def.instrD = def.instrB = 0;
  }
}

// A refusal beeps and says why for a second.
void Refuse(EditorContext& d, std::string_view reason) {
  Beep(d);
  ShowWarning(d, reason, false);
}

// Maps the three scale fields to their value in the definition. Any other field gives null and is
// handled as a flag.
Real6* ScaleValue(VariableDef& def, int field) {
  switch (field) {
    case display_field::kScaleMin:
      return &def.scaleMin;
    case display_field::kScaleMax:
      return &def.scaleMax;
    case display_field::kScaleStep:
      return &def.scaleStep;
    default:
      return nullptr;
  }
}

// True when the list must be built again.
bool RunDisplayCommandKey(EditorContext& d, std::uint8_t code) {
  switch (code) {
    case key::kF1:
      SaveConfigurationAndConfirm(d);
      return false;
    case key::kF2:
      LoadConfiguration(d);
      // Loading a configuration or renaming the project changes what the screen shows, so both ask
      // for a rebuild; saving does not.
      return true;
    case key::kF3:
      ChangeProjectName(d);
      return true;
    default:
      return false;
  }
}

ListEditor DisplayEditor(EditorContext& d) {
  return ListEditor{
      .list = d.displayEditor.list,
      .start = {.x = 5, .y = 5, .width = 70, .span = 18, .attr = 0x70, .fieldAttr = 0x70},
      .windowMargin = 2,
      .title = "Edit Displays",
      .keyBar = [&d] { return std::string(kKeyBarStart) + d.config.projectName + " "; },
      .heading1 = kDisplayHeading1,
      .heading2 = kDisplayHeading2,
      .helpTopic = "Edit Display",
      .entries = Configuration::kVariables,
      .listed = [&d](int v) { return DisplayListed(d.config, v); },
      .line = [&d](int v) { return FormatDisplayLine(d.config, v); },
      .blankRow = kBlankDisplayRow,
      .beforeBuild = [&d] { DropHiddenInstruments(d.config); },
      .apply = [&d](std::string_view text) { ApplyDisplayEdit(d, text); },
      .command = [&d](std::uint8_t code) { return RunDisplayCommandKey(d, code); },
      // Every scale is checked before the user leaves or a function key acts.
      .valid = [&d] { return CheckAllScales(d); },
  };
}

}  // namespace

void BuildDisplayList(EditorContext& d) {
  BuildListEditor(d, DisplayEditor(d));
}

void ApplyDisplayEdit(EditorContext& d, std::string_view text) {
  const ListState& s = d.displayEditor.list;
  // The variable number is read back from the line's text. A line holding none gives a negative
  // number, and nothing changes.
  const int v = DisplayLineVariable(d.ui.line(s.cur));
  if (v < 0) return;
  VariableDef& def = d.config.variableDefs[v];
  if (Real6* value = ScaleValue(def, s.field)) {
    // Enter without typing leaves the value alone.
    const std::string typed = Trim(text);
    if (!typed.empty()) {
      Real6 number;
      // A text that reads as no number keeps the old value and is refused.
      if (ParseDecimalReal(typed, number))
        *value = number;
      else
        Refuse(d, " Not a number: " + typed + " ");
    }
  } else {
    const FlagRefusal refusal = ToggleDisplayFlag(d.config, v, s.field);
    if (refusal != FlagRefusal::kNone) Refuse(d, RefusalText(refusal));
  }
  // The line is redrawn from the table even after a refusal, so it shows the value that was kept.
  d.ui.setLine(s.cur, FormatDisplayLine(d.config, v));
}

bool CheckAllScales(EditorContext& d) {
  ListState& s = d.displayEditor.list;
  for (int item = 0; item <= s.last; ++item) {
    const int v = DisplayLineVariable(d.ui.line(item));
    if (v < 0) continue;
    const ScaleFault fault = ScaleFaultOf(d.config.variableDefs[v]);
    if (fault == ScaleFault::kNone) continue;
    s.cur = static_cast<std::int16_t>(item);
    s.field = static_cast<std::int16_t>(FieldOf(fault));
    // Centres the failing line. For example, with span 18, last 40 and item 35, top is 26, then
    // pulled back to 40-18 = 22 so the view does not run past the end.
    int top = s.cur - s.span / 2;
    if (top + s.span > s.last) top = s.last - s.span;
    // With fewer rows than the span, top would be negative and is set to 0.
    if (top < 0) top = 0;
    s.top = static_cast<std::int16_t>(top);
    Refuse(d, ScaleFaultText(fault));
    return false;
  }
  return true;
}

void EditDisplays(EditorContext& d) {
  RunListEditor(d, DisplayEditor(d));
}

void ResetDisplayEditorState(EditorContext& d) {
  ResetListEditor(DisplayEditor(d));
}

}  // namespace durnax

#include "editors/display_editor.h"

#include <cstdint>
#include <string>

#include "config/config_files.h"
#include "config/file_operations.h"
#include "config/status_indicator_scope.h"
#include "editors/display_line.h"
#include "editors/display_rules.h"
#include "editors/editor_context.h"
#include "lists/selection_list.h"
#include "platform/real6/decimal_text.h"
#include "ui/conversions.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::string_view kDisplayTitle = "Edit Displays";
constexpr std::string_view kKeyBarStart = " ~F1~-SAVE_Cfg  ~F2~-LOAD_Cfg  ~F3~-Project_Name= ";
constexpr std::size_t kDisplayTextMax = 16;

// The indicator sits inside the window's last row while the editor is open.
constexpr std::uint8_t kDisplayIndicatorMode = 0;
constexpr std::uint8_t kDisplayIndicatorColumn = 55;
constexpr std::uint8_t kDisplayIndicatorRow = 24;

void SetDisplayGeometry(ListState& s) {
  s.x = 5;
  s.y = 5;
  s.width = 70;
  s.span = 18;
  s.attr = 0x70;
  s.fieldAttr = 0x70;
}

void OpenDisplayWindow(EditorContext& d) {
  const ListState& s = d.displayEditor.list;
  DrawBackground(d);
  FillRow(d, TextVideo::kRows, colour::kBlue);
  const std::string keyBar = std::string(kKeyBarStart) + d.config.projectName + " ";
  OpenWindow(d, s.x - 2, s.y - 3, s.x + s.width + 2, s.y + s.span + 2, colour::kWhite,
             colour::kCyan, true, kDisplayTitle, keyBar, kSingleFrame);
  d.screen.textColor(colour::kBlack);
  d.screen.textBackground(colour::kCyan);
  WriteAt(d, s.x, s.y - 2, kDisplayHeading1);
  WriteAt(d, s.x, s.y - 1, kDisplayHeading2);
}

// At the customer level the variables the list leaves out show no instruments either.
void DropHiddenInstruments(Configuration& c) {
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

// Closes the window and lines of the last build, then builds again.
void RebuildDisplayList(EditorContext& d, SelectionList& list) {
  CloseWindow(d);
  BuildDisplayList(d);
  list.ResetRowCache();
}

void RunDisplayCommandKey(EditorContext& d, SelectionList& list, std::uint8_t code) {
  switch (code) {
    case key::kF1:
      SaveConfigurationAndConfirm(d);
      break;
    case key::kF2:
      LoadConfiguration(d);
      RebuildDisplayList(d, list);
      break;
    case key::kF3:
      ChangeProjectName(d);
      RebuildDisplayList(d, list);
      break;
    case key::kF10:
      ShowHelp(d, "Edit Display");
      break;
    default:
      break;
  }
}

void RunDisplayList(EditorContext& d) {
  ListState& state = d.displayEditor.list;
  const ListItems items = LineBufferItems(d.ui);
  SelectionList list(d, state, items);
  for (;;) {
    state.result = list_result::kCancelled;
    std::string text = list.Run(state, items);
    if (text.size() > kDisplayTextMax) text.resize(kDisplayTextMax);
    switch (state.result) {
      case list_result::kCancelled:
        if (CheckAllScales(d)) return;
        break;
      case list_result::kAccepted:
        ApplyDisplayEdit(d, text);
        // A scale field still shows what was typed; the row must show the table again even
        // when its line did not change.
        list.ResetRowCache();
        break;
      case list_result::kCommand:
        if (!text.empty() && CheckAllScales(d))
          RunDisplayCommandKey(d, list, static_cast<std::uint8_t>(text[0]));
        break;
      case list_result::kLinkBack:
        // The converter may have come back with another configuration.
        RebuildDisplayList(d, list);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void BuildDisplayList(EditorContext& d) {
  ListState& s = d.displayEditor.list;
  DropHiddenInstruments(d.config);
  OpenDisplayWindow(d);
  int item = 0;
  for (int v = 1; v < Configuration::kVariables; ++v) {
    if (!DisplayListed(d.config, v)) continue;
    d.ui.setLine(item++, FormatDisplayLine(d.config, v));
  }
  const int lastVariable = item - 1;
  if (item > 0) {
    // Bordered rows without fields fill a short list, so the cursor never rests on them.
    while (item <= s.span) d.ui.setLine(item++, kBlankDisplayRow);
  }
  s.last = static_cast<std::int16_t>(item - 1);
  KeepCursorInList(s, lastVariable);
}

void ApplyDisplayEdit(EditorContext& d, std::string_view text) {
  const ListState& s = d.displayEditor.list;
  const int v = DisplayLineVariable(d.ui.line(s.cur));
  if (v < 0) return;
  VariableDef& def = d.config.variableDefs[v];
  if (Real6* value = ScaleValue(def, s.field)) {
    // Enter without typing leaves the value alone.
    const std::string typed = Trim(text);
    if (!typed.empty()) {
      Real6 number;
      if (ParseDecimalReal(typed, number))
        *value = number;
      else
        Refuse(d, " Not a number: " + typed + " ");
    }
  } else {
    const FlagRefusal refusal = ToggleDisplayFlag(d.config, v, s.field);
    if (refusal != FlagRefusal::kNone) Refuse(d, RefusalText(refusal));
  }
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
    int top = s.cur - s.span / 2;
    if (top + s.span > s.last) top = s.last - s.span;
    if (top < 0) top = 0;
    s.top = static_cast<std::int16_t>(top);
    Refuse(d, ScaleFaultText(fault));
    return false;
  }
  return true;
}

void EditDisplays(EditorContext& d) {
  const StatusIndicatorScope indicator(d.config, kDisplayIndicatorMode, kDisplayIndicatorColumn,
                                       kDisplayIndicatorRow);
  SetDisplayGeometry(d.displayEditor.list);
  SavedLineBuffer saved(d);

  BuildDisplayList(d);
  if (d.displayEditor.list.last < 0) {
    ShowWarning(d, "No Config data. Please Read Configuration", true);
  } else {
    RunDisplayList(d);
  }
  CloseWindow(d);
}

void ResetDisplayEditorState(EditorContext& d) {
  ListState& s = d.displayEditor.list;
  s.cur = 0;
  s.top = 0;
  s.field = 1;
  SetDisplayGeometry(s);
}

}  // namespace durnax

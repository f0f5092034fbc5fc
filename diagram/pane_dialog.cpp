#include "diagram/pane_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/variable_choices.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/time_text.h"
#include "lists/boxed_selection_list.h"
#include "lists/list_marks.h"
#include "lists/list_screen.h"
#include "lists/screen_mask.h"
#include "lists/variable_chooser.h"
#include "platform/real6/decimal_text.h"
#include "platform/real6/number_format.h"
#include "ui/conversions.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

// Fields by letter index: curves, value axis, time axis, horizontal axis, modes, units, bits.
constexpr int kFirstCurve = 0;
constexpr int kYMax = 4;
constexpr int kTimeEnd = 7;
constexpr int kXMax = 10;
constexpr int kFirstMode = 13;
constexpr int kFirstUnit = 16;
constexpr int kSecondsUnit = 17;
constexpr int kFirstBits = 20;
constexpr int kModes = 3;
constexpr int kUnits = 4;
constexpr int kCurveFields = 4;

constexpr char kChosenMark = '\x10';
// Ends a value cut to its field, so that it cannot be taken for the whole value.
constexpr char kCutMark = '\xAF';
constexpr std::int32_t kRealLimit = 100000;
constexpr int kRealWidth = 8;
constexpr int kRealDecimals = 2;
constexpr int kTimeWidth = 8;
constexpr std::string_view kHelpTopic = "Change Window Menu";

struct Jump {
  std::uint8_t key;
  int letter;
};
constexpr std::array<Jump, 6> kJumps = {{{key::kAltV, kFirstCurve},
                                         {key::kAltY, kYMax},
                                         {key::kAltT, kTimeEnd},
                                         {key::kAltX, kXMax},
                                         {key::kAltM, kFirstMode},
                                         {key::kAltB, kSecondsUnit}}};

// One run of the dialog: where the mask's fields lie, the list over it and the pane being
// edited, which reaches the panes only when the dialog ends well.
struct PaneDialogData {
  MaskFieldTable fieldTable{};
  ListState listState{};
  DiagramPane work;
};

std::string NameOfVariable(const DiagramContext& d, int number) {
  if (number < 0 || number >= Configuration::kVariables) number = 0;
  return d.config.variableDefs[number].name;
}

// The characters of the field from its letter up to its closing mark.
int FieldWidth(std::string_view line, const MaskField& entry) {
  const std::size_t from = entry.position - 1u;
  std::size_t end = from;
  while (end < line.size() && !IsFieldMark(static_cast<std::uint8_t>(line[end]))) ++end;
  return static_cast<int>(end - from);
}

// Writes text over the field of letter k without changing the line's length. A text wider
// than the field is cut to it and ends in the cut mark, so the field's closing mark stays.
void WriteMaskField(DiagramContext& d, const PaneDialogData& p, int k, std::string_view text) {
  const MaskField& entry = p.fieldTable[k];
  if (!entry.present()) return;
  std::string line = d.ui.line(entry.line);
  const std::size_t from = entry.position - 1u;
  if (from >= line.size()) return;
  std::string shown(text);
  const auto width = static_cast<std::size_t>(FieldWidth(line, entry));
  if (shown.size() > width) {
    shown.resize(width);
    if (width > 0) shown.back() = kCutMark;
  }
  const std::size_t count = std::min(shown.size(), line.size() - from);
  line.replace(from, count, shown, 0, count);
  d.ui.setLine(entry.line, line);
}

std::string RealField(const Real6& value) {
  return RealText(value, kRealWidth, kRealDecimals);
}

std::string BitsField(std::uint16_t bits) {
  return ByteToBinary(static_cast<std::uint8_t>(bits >> 8)) +
         ByteToBinary(static_cast<std::uint8_t>(bits & 0xFF));
}

void DrawPaneDialog(DiagramContext& d, const PaneDialogData& p) {
  const int last = p.listState.last;
  for (int i = 0; i <= last; ++i) d.ui.setLine(i, d.ui.line(last + 1 + i));

  const DiagramPane& w = p.work;
  for (int k = 0; k < kCurveFields; ++k)
    WriteMaskField(d, p, kFirstCurve + k, NameOfVariable(d, w.curves[k + 1]));
  const std::array<const Real6*, 3> values = {&w.yMax, &w.yMin, &w.yStep};
  const std::array<const Real6*, 3> horizontal = {&w.xMax, &w.xMin, &w.xStep};
  const std::array<std::int32_t, 3> times = {w.timeEnd, w.timeStart, w.timeStep};
  for (int k = 0; k < 3; ++k) {
    WriteMaskField(d, p, kYMax + k, RealField(*values[k]));
    WriteMaskField(d, p, kTimeEnd + k, TimeText(times[k], w.timeUnit, kTimeWidth));
    WriteMaskField(d, p, kXMax + k, RealField(*horizontal[k]));
  }
  // A mode or unit from a damaged scale file marks no field rather than another one.
  if (w.paneMode < kModes) WriteMaskField(d, p, kFirstMode + w.paneMode, {&kChosenMark, 1});
  if (w.timeUnit < kUnits) WriteMaskField(d, p, kFirstUnit + w.timeUnit, {&kChosenMark, 1});
  for (int j = 0; j < kCurveFields; ++j)
    WriteMaskField(d, p, kFirstBits + j, BitsField(w.curveBits[j + 1]));
}

// A real typed into a field, taken only when it reads and lies within the limits.
void ReadRealField(std::string_view text, Real6& x) {
  Real6 value;
  if (!ParseDecimalReal(Trim(text), value)) return;
  if (value < Real6(-kRealLimit) || value > Real6(kRealLimit)) return;
  x = value;
}

int LetterUnderCursor(const PaneDialogData& p) {
  for (int k = 0; k < kMaskLetters; ++k) {
    const MaskField& f = p.fieldTable[k];
    if (f.present() && f.line == p.listState.cur && f.field == p.listState.field) return k;
  }
  return -1;
}

void ChooseCurve(DiagramContext& d, PaneDialogData& p, int k) {
  // The chooser starts from the whole name, also when the field shows it cut.
  std::string name = NameOfVariable(d, p.work.curves[k + 1]);
  std::uint16_t chosen = 0;
  const std::vector<VariableChoice> choices = VariableChoices(d.config);
  const int column = p.fieldTable[k].position + p.listState.x;
  if (SelectVariable(d, column, name, chosen, choices, true))
    p.work.curves[k + 1] = static_cast<std::int16_t>(chosen);
}

// Applies what the list returned for the field under its cursor; true when the pane's mode
// changed, so that the dialog ends and is opened again for the new mode.
bool EditPaneField(DiagramContext& d, PaneDialogData& p, std::string_view text) {
  const int k = LetterUnderCursor(p);
  if (k < 0) return false;
  DiagramPane& w = p.work;
  const std::array<Real6*, 3> values = {&w.yMax, &w.yMin, &w.yStep};
  const std::array<Real6*, 3> horizontal = {&w.xMax, &w.xMin, &w.xStep};
  const std::array<std::int32_t*, 3> times = {&w.timeEnd, &w.timeStart, &w.timeStep};
  bool ends = false;
  if (k < kYMax) {
    ChooseCurve(d, p, k);
  } else if (k < kTimeEnd) {
    ReadRealField(text, *values[k - kYMax]);
  } else if (k < kXMax) {
    ParseTimeText(Trim(text), *times[k - kTimeEnd], w.timeUnit);
  } else if (k < kFirstMode) {
    ReadRealField(text, *horizontal[k - kXMax]);
  } else if (k < kFirstUnit) {
    ends = w.paneMode != k - kFirstMode;
    w.paneMode = static_cast<std::uint8_t>(k - kFirstMode);
  } else if (k < kFirstBits) {
    w.timeUnit = static_cast<std::uint8_t>(k - kFirstUnit);
  } else if (k < kFirstBits + kCurveFields) {
    const ParsedWord bits = ParseBinaryWord(Trim(text));
    if (bits.error == 0) w.curveBits[k - kFirstBits + 1] = bits.value;
  }
  ValidatePane(d, w);
  return ends;
}

// A command key on the dialog; true for F1, which ends it.
bool PaneDialogKey(DiagramContext& d, PaneDialogData& p, std::uint8_t code, int a) {
  for (const Jump& jump : kJumps) {
    if (code != jump.key) continue;
    // A letter the mask lacks (the time scale has no curves) leaves the cursor where it is.
    const MaskField& entry = p.fieldTable[jump.letter];
    if (entry.present()) {
      p.listState.cur = entry.line;
      p.listState.field = entry.field;
    }
    return false;
  }
  if (code == key::kF1) return true;
  if (a < 1) return false;
  if (code == key::kF2) {
    DiagramPane& pane = d.diagram.panes[a];
    pane.curves = p.work.curves;
    OptimiseY(d, a);
    p.work.yMin = pane.yMin;
    p.work.yMax = pane.yMax;
    p.work.yStep = pane.yStep;
  } else if (code == key::kF10) {
    ShowHelp(d, kHelpTopic);
  }
  return false;
}

}  // namespace

int ValidatePane(DiagramContext& d, const DiagramPane& pane) {
  const Real6 tolerance = Real6::FromDouble(0.001);
  const Real6 range = pane.yMax - pane.yMin;
  const Real6 start(pane.timeStart), end(pane.timeEnd), step(pane.timeStep);
  int code = 0;
  if (pane.yMin + tolerance > pane.yMax) code = 1;
  if (range / Real6(50) > pane.yStep) code = 2;
  if (range < pane.yStep) code = 3;
  if (end < start + tolerance) code = 4;
  if (step < (end - start) / Real6(120)) code = 5;
  // In 64 bits: the span of two far-apart times does not wrap into a small one.
  if (std::int64_t{pane.timeEnd} - pane.timeStart < pane.timeStep) code = 6;
  if (code != 0) Beep(d);
  return code;
}

void PaneDialog(DiagramContext& d, int a, std::string_view title, std::string_view extraKeys,
                const ListState& listTemplate) {
  if (a < 0 || a > kMaxPanes) return;
  SavedLineBuffer saved(d);
  PaneDialogData p;
  p.listState = listTemplate;
  p.work = d.diagram.panes[a];
  const std::string keyBar = "~F1~-end" + std::string(extraKeys);
  if (!OpenMask(d, p.fieldTable, p.listState, title, keyBar)) return;
  DrawPaneDialog(d, p);
  const ListItems items = LineBufferItems(d.ui);
  {
    BoxedSelectionList list(d, items);
    // After a field or a key the dialog shows the pane again; it ends (F1, a change of mode)
    // only with a pane that passes, which then reaches the panes.
    auto shown = [&](bool ends) {
      DrawPaneDialog(d, p);
      if (ends && ValidatePane(d, p.work) != 0) ends = false;
      if (ends) d.diagram.panes[a] = p.work;
      return ends;
    };
    ListOutcomes on;
    on.accepted = [&](std::string_view text) { return shown(EditPaneField(d, p, text)); };
    on.command = [&](std::uint8_t code) { return shown(PaneDialogKey(d, p, code, a)); };
    RunListScreen(list, p.listState, on);
  }
  // The window stays on the graphics screen for the caller to draw over; a window on the
  // text screen keeps a place on the window stack and is closed.
  if (TextScreenShown(d)) CloseWindow(d);
}

}  // namespace durnax

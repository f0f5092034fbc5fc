/*
 * Builds and edits the trace set-up form. DrawTraceSet rewrites the visible form lines from a copy
 * of the mask. It packs the channels and writes each value into its letter's field. EditTraceField
 * takes the text the list returns, finds the lettered field under the cursor and sends it to one
 * of the edit helpers; a successful edit sets setChanged, which DrawTraceSet turns into the red
 * note for the fast kind. SelectTriggerMode is the pop-up that the mode field opens.
 */
#include "trace/trace_screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/physical_values.h"
#include "config/variable_choices.h"
#include "lists/list_marks.h"
#include "lists/list_screen.h"
#include "lists/selection_list.h"
#include "lists/variable_chooser.h"
#include "platform/bytes/text_field.h"
#include "platform/real6/decimal_text.h"
#include "platform/real6/number_format.h"
#include "platform/real6/number_text.h"
#include "trace/trace_context.h"
#include "ui/conversions.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

// Indexed by TriggerMode, so the order must stay positive, negative, manual; each name is 10
// characters, the width of the pop-up list.
constexpr std::array<std::string_view, 3> kTriggerModeNames = {" pos edge ", " neg edge ",
                                                               "  manual  "};
constexpr int kNameColumns = 16;
constexpr int kUnitOffset = 13;
constexpr int kNoteColumn = 24;
constexpr int kNoteRow = 5;
constexpr int kNoteWidth = 35;
constexpr std::uint8_t kNoteShown = 0x4F;   // white on red
// Hiding sets the same foreground and background, so whatever stands in the note area cannot be
// seen.
constexpr std::uint8_t kNoteHidden = 0x33;  // cyan on cyan
// One channel sampled every 0.1 s fills 80 bytes of the store a second; the time after the
// trigger stays within what the store holds at that pace.
constexpr std::uint32_t kStoreBytesPerSecond = 80;

const MaskField& Field(const TraceScreen& s, char letter) {
  return s.fieldTable[MaskLetter(letter)];
}

const VariableDef* Variable(const TraceContext& d, std::int32_t number) {
  if (number < 0 || number >= Configuration::kVariables) return nullptr;
  return &d.config.variableDefs[number];
}

// Writes `text` over a form line from `index` (0-based) on; it may run over what follows.
void WriteIntoLine(TraceContext& d, const MaskField& field, int index, std::string_view text) {
  // A field at position 0 gives index -1 from WriteAtLetter, and nothing is written.
  if (!field.present() || index < 0) return;
  std::string line = d.ui.line(field.line);
  // A short line is padded with spaces first; for example "ab" with index 4 and text "xy" becomes
  // "ab  xy".
  if (line.size() < index + text.size()) line.resize(index + text.size(), ' ');
  line.replace(static_cast<std::size_t>(index), text.size(), text);
  d.ui.setLine(field.line, line);
}

void WriteAtLetter(TraceContext& d, const MaskField& field, std::string_view text) {
  // Values start one column before the letter's position, while channel names start at the
  // position itself.
  WriteIntoLine(d, field, field.position - 1, text);
}

// Moves the channels that `keep` accepts up in their order and empties the slots after
// them; returns how many were kept.
template <class Keep>
std::int32_t CloseUpChannels(TraceSet& set, Keep keep) {
  // stable_partition keeps the order of the kept channels: {5,0,7,0,...} becomes {5,7,0,...} and 2
  // is returned.
  const auto end = std::stable_partition(set.channels.begin(), set.channels.end(), keep);
  std::fill(end, set.channels.end(), 0);
  return static_cast<std::int32_t>(end - set.channels.begin());
}

// The field under the list's cursor, as a letter index; none when the cursor is elsewhere.
int FieldUnderCursor(const TraceScreen& s) {
  for (int k = 0; k < kMaskLetters; ++k) {
    const MaskField& f = s.fieldTable[k];
    // The first letter, in letter order, whose line and field number both match the cursor wins.
    if (f.present() && f.line == s.listState.cur && f.field == s.listState.field) return k;
  }
  return -1;
}

void EditChannel(TraceContext& d, TraceScreen& s, int channel, std::string_view text) {
  const MaskField& field = s.fieldTable[MaskLetter('A') + channel];
  std::string name = Trim(text);
  std::uint16_t chosen = 0;
  const std::vector<VariableChoice> choices = VariableChoices(d.config);
  // A cancelled choice leaves the set and setChanged untouched.
  if (!SelectVariable(d, field.position + s.listState.x, name, chosen, choices)) return;
  s.set.channels[channel] = chosen;
  s.setChanged = true;
  // A variable chosen for a slot beyond the last used one moves up to directly after it.
  s.set.channelCount = CloseUpChannels(s.set, [](std::int32_t c) { return c != 0; });
}

void MakeTrigger(TraceScreen& s, int channel) {
  // An empty slot cannot become the trigger. The swap puts the old trigger where the chosen
  // channel was.
  if (s.set.channels[channel] == 0) return;
  std::swap(s.set.channels[channel], s.set.channels[0]);
  // Picking a trigger channel implies edge triggering, so manual mode becomes a positive edge.
  if (s.set.triggerMode == kManualTrigger) s.set.triggerMode = kPositiveEdge;
  s.setChanged = true;
}

bool EditLevel(TraceContext& d, TraceScreen& s, std::string_view text) {
  Real6 physical;
  if (!ParseDecimalReal(text, physical)) return false;
  std::uint16_t raw = 0, error = 0;
  // The physical value is converted through channel 1's variable; a conversion error refuses the
  // entry.
  PhysicalToRaw(d.config, physical, s.set.channels[0], ValueTable::Variable, raw, error);
  if (error != 0) return false;
  s.set.triggerLevel = static_cast<std::int16_t>(raw);
  return true;
}

bool EditAmount(TraceContext& d, TraceScreen& s, std::string_view text) {
  std::uint16_t value = 0;
  if (!ParseDecimalInteger(text, value)) return false;
  if (s.kind == TraceKind::kFast) {
    if (value > 100) return false;
    // Fast amounts are percents. Above 100 the entry is refused, and the rest is held to 5..95: 2
    // becomes 5 and 99 becomes 95.
    s.set.triggerAmount = std::clamp<std::int32_t>(value, 5, 95);
  } else {
    // The slow limit is the seconds the store holds at 80 bytes a second. A 1048576-byte store
    // allows 13107. With no store, sizeBytes is 0 and every amount becomes 0.
    const std::uint32_t most = d.traceStore.sizeBytes / kStoreBytesPerSecond;
    s.set.triggerAmount = static_cast<std::int32_t>(std::min<std::uint32_t>(value, most));
  }
  return true;
}

bool EditSampleTime(TraceScreen& s, std::string_view text) {
  Real6 physical;
  if (!ParseDecimalReal(text, physical)) return false;
  // The slow scale is 0.1, so 2.5 s gives 25 steps. A value that rounds to 0 steps, such as 0.04
  // s, is refused.
  const std::int32_t steps = RoundToLong(physical / s.timeScale);
  if (steps < 1 || steps > 65535) return false;
  s.set.sampleTime = steps;
  return true;
}

}  // namespace

void DrawTraceSet(TraceContext& d, TraceScreen& s) {
  const int last = s.listState.last;
  // Line i is copied from line last+1+i. Each draw therefore starts from the unfilled form, and
  // earlier values never show through shorter new ones.
  for (int i = 0; i <= last; ++i) d.ui.setLine(i, d.ui.line(last + 1 + i));

  TraceSet& set = s.set;
  // The count follows the packing: channels of variables this converter does not name (a set
  // saved for another one) are gone, and a count left as it was would sample empty slots.
  set.channelCount =
      CloseUpChannels(set, [&](std::int32_t c) { return VariableNamed(d.config, c); });

  for (int k = 0; k < TraceSet::kChannels; ++k) {
    const VariableDef* v = Variable(d, set.channels[k]);
    if (v == nullptr || v->name.empty()) continue;
    const MaskField& field = s.fieldTable[MaskLetter('A') + k];
    // Names are cut to 16 columns. A channel whose number is out of range or names an unnamed
    // variable stays blank.
    WriteIntoLine(d, field, field.position, std::string_view(v->name).substr(0, kNameColumns));
  }

  // Shown in physical units, steps times timeScale; 25 slow steps show as 2.5.
  WriteAtLetter(d, Field(s, 'W'), RealText(Real6(set.sampleTime) * s.timeScale, 10, 1));

  const std::int32_t trigger = set.channels[0];
  // Only the lower 16 bits of the stored level are read back, through the trigger variable's
  // conversion.
  const Real6 level =
      VariableToPhysical(d.config, static_cast<std::uint16_t>(set.triggerLevel), trigger);
  WriteAtLetter(d, Field(s, 'U'), RealText(level, 10, 2));
  if (const VariableDef* v = Variable(d, trigger)) {
    const MaskField& field = Field(s, 'U');
    // The unit goes 13 columns past the value's start, after its 10 columns.
    WriteIntoLine(d, field, field.position - 1 + kUnitOffset,
                  d.config.formatDefs[v->formatIndex].unit);
  }

  WriteAtLetter(d, Field(s, 'V'), IntText(set.triggerAmount, 10));
  // The clamp keeps any stored mode inside the name table; 5 shows as manual.
  const std::size_t mode = std::clamp<std::int32_t>(set.triggerMode, 0, kManualTrigger);
  WriteAtLetter(d, Field(s, 'X'), kTriggerModeNames[mode]);
  // The star beside channel 1 marks it as the edge trigger; manual mode shows a blank.
  WriteAtLetter(d, Field(s, 'K'), set.triggerMode < kManualTrigger ? "*" : " ");

  // The slow kind never shows the note, because its changed flag is cleared here.
  if (s.kind == TraceKind::kSlow) s.setChanged = false;
  if (s.setChanged) {
    WriteAt(d, kNoteColumn, kNoteRow, kSetNotUpdatedNote);
    SetRowAttributes(d, kNoteRow, kNoteColumn, kNoteWidth, kNoteShown);
  } else {
    SetRowAttributes(d, kNoteRow, kNoteColumn, kNoteWidth, kNoteHidden);
  }
}

void EditTraceField(TraceContext& d, TraceScreen& s, std::string_view text) {
  const int letter = FieldUnderCursor(s);
  if (letter < 0) return;
  const char name = MaskLetterName(letter);
  // Letters A..J are the ten channel fields, in channel order.
  if (name >= 'A' && name <= 'J') {
    EditChannel(d, s, name - 'A', text);
    return;
  }
  if (name >= 'L' && name <= 'T') {
    // L..T map to channels 1..9, since 'L' - 'K' is 1. K is channel 0, already the trigger, so it
    // falls through to the default case and does nothing.
    MakeTrigger(s, name - 'K');
    return;
  }
  const std::string value = Trim(text);
  bool done = false;
  switch (name) {
    case 'U':
    case 'V':
    case 'W':
      // An empty entry returns before the beep, so it changes nothing silently.
      if (value.empty()) return;
      done = name == 'U'   ? EditLevel(d, s, value)
             : name == 'V' ? EditAmount(d, s, value)
                           : EditSampleTime(s, value);
      if (!done) Beep(d);
      break;
    case 'X':
      done = SelectTriggerMode(d, s.listState, Field(s, 'X'), s.set.triggerMode);
      break;
    default:
      break;
  }
  // Any success marks the set changed, even choosing the mode that was already set.
  if (done) s.setChanged = true;
}

bool SelectTriggerMode(UiContext& d, const ListState& form, const MaskField& field,
                       std::int32_t& mode) {
  // The pop-up stands over the field as the screen shows it, where the marks take no column.
  const std::string maskLine = d.ui.line(field.line);
  // The count leaves out the field-mark and highlight bytes before the field, which take no screen
  // column. With "ab", a mark and "cd" at position 4, three columns are counted. A line shorter
  // than the position counts 0.
  const auto shown =
      maskLine.size() < field.position
          ? 0
          : std::count_if(maskLine.begin(), maskLine.begin() + field.position, [](char c) {
              const auto b = static_cast<std::uint8_t>(c);
              return !IsFieldMark(b) && b != list_mark::kHighlight;
            });

  // Three pick fields, one per mode, in the list's 100-byte records.
  std::vector<std::uint8_t> bytes(kTriggerModeNames.size() * ListItems::kLineBytes);
  const char mark = static_cast<char>(list_mark::kPickField);
  for (std::size_t k = 0; k < kTriggerModeNames.size(); ++k) {
    std::string line(1, mark);
    line += kTriggerModeNames[k];
    line += mark;
    // Each name sits between two pick-field marks, so each row is one selectable field.
    PutText(&bytes[k * ListItems::kLineBytes], line, ListItems::kLineBytes - 1);
  }
  const ListItems items{bytes};
  // The cursor always opens on positive edge, whatever the current mode. Rows 0..2 hold the three
  // names.
  ListState state{.cur = 0,
                  .last = 2,
                  .x = static_cast<std::int16_t>(form.x + 1 + shown),
                  .y = static_cast<std::int16_t>(field.line + form.y),
                  .width = 10,
                  .span = 2,
                  .attr = 0x30,
                  .fieldAttr = 0x1F};
  // The frame stands two columns left and one row above the list, leaving room around its
  // 10-column width.
  OpenWindow(d, state.x - 2, state.y - 1, state.x + state.width + 2, state.y + state.span + 1,
             colour::kWhite, colour::kCyan, true, "Select Mode", "", kDoubleFrame);
  bool chosen = false;
  {
    SelectionList list(d, items);
    ListOutcomes on;
    on.accepted = [&](std::string_view) {
      // The row index is the mode itself, because the rows follow the name table's order.
      mode = state.cur;
      chosen = true;
      return true;
    };
    RunListScreen(list, state, on);
  }
  CloseWindow(d);
  return chosen;
}

}  // namespace durnax

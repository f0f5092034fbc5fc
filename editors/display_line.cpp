/*
 * Builds and reads back the display editor's one-line rows for the variable table.
 * FormatDisplayLine copies a template of marks and separators that is built once. It then writes
 * each value into the slot that kDisplaySlots gives for its DisplaySlot, and numbers are fitted to
 * their slot's width first. DisplayLineVariable reads the number back from a fixed place, so
 * kNumberAt and kNumberWidth must keep matching the kId slot. DisplayListed only forwards to
 * VariableVisible.
 */
#include "editors/display_line.h"

#include <array>

#include "lists/list_line.h"
#include "lists/list_marks.h"
#include "platform/real6/decimal_text.h"
#include "platform/real6/number_format.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr int kDisplayLineLength = 89;
constexpr char kDisplaySeparator = '\xB3';
constexpr std::size_t kNumberAt = 1;  // positions 2..5
constexpr std::size_t kNumberWidth = 4;

enum class DisplaySlot {
  kId,
  kName,
  kFactor,
  kOffset,
  kMin,
  kMax,
  kStep,
  kFlagA,
  kFlagD,
  kFlagB,
  kFast
};
// One entry for each DisplaySlot, in enum order, because SlotOf indexes this array by the
// enumerator's value. A new slot needs both an enumerator and an entry at the same position.
constexpr std::array<LineSlot, 11> kDisplaySlots = {{{2, 4},
                                                     {9, 16},
                                                     {27, 8},
                                                     {36, 6},
                                                     {44, 7},
                                                     {54, 7},
                                                     {64, 6},
                                                     {73, 1},
                                                     {77, 1},
                                                     {81, 1},
                                                     {86, 1}}};

// Marks and separators by position; everything else is a blank that the values overwrite.
const std::string& DisplayTemplate() {
  // The template is built on the first call only. Each FormatDisplayLine call copies it into its
  // own string.
  static const std::string t = [] {
    std::string line(kDisplayLineLength, ' ');
    PutAt(line, {1, 6, 8, 25}, static_cast<char>(list_mark::kHighlight));
    PutAt(line, {43, 51, 53, 61, 63, 70}, static_cast<char>(list_mark::kEditField));
    PutAt(line, {72, 74, 76, 78, 80, 82, 85, 87}, static_cast<char>(list_mark::kPickField));
    PutAt(line, {7, 26, 35, 42, 52, 62, 71, 75, 79, 83}, kDisplaySeparator);
    return line;
  }();
  return t;
}

LineSlot SlotOf(DisplaySlot slot) {
  return kDisplaySlots[static_cast<std::size_t>(slot)];
}

void Put(std::string& line, DisplaySlot slot, std::string_view value) {
  PutInSlot(line, SlotOf(slot), value);
}

// A value from a file or the converter may have more digits than its field: the slot would
// cut them and show another number.
void PutNumber(std::string& line, DisplaySlot slot, const Real6& value) {
  Put(line, slot, FormatRealInField(value, SlotOf(slot).width));
}

std::string_view FlagText(std::uint8_t set) {
  return set ? "*" : " ";
}

bool VariableInTable(int v) {
  return v >= 0 && v < Configuration::kVariables;
}

}  // namespace

bool DisplayListed(const Configuration& c, int v) {
  return VariableVisible(c, v);
}

std::string FormatDisplayLine(const Configuration& c, int v) {
  // A number outside the table falls back to entry 0, so the lookups below stay inside
  // variableDefs. For example, v = -1 formats variable 0, and 0 is printed as the id.
  const int n = VariableInTable(v) ? v : 0;
  const VariableDef& def = c.variableDefs[n];
  const FormatDef& f = VariableFormat(c, n);
  std::string line = DisplayTemplate();
  Put(line, DisplaySlot::kId, IntText(n, 4));
  Put(line, DisplaySlot::kName, def.name);
  // The column shows the reciprocal of the format's factor: a factor of 0.1 shows as 10.
  PutNumber(line, DisplaySlot::kFactor, Real6(1) / f.factor);
  PutNumber(line, DisplaySlot::kOffset, f.offset);
  PutNumber(line, DisplaySlot::kMin, def.scaleMin);
  PutNumber(line, DisplaySlot::kMax, def.scaleMax);
  PutNumber(line, DisplaySlot::kStep, def.scaleStep);
  // Any non-zero flag shows "*"; zero shows a blank.
  Put(line, DisplaySlot::kFlagA, FlagText(def.instrA));
  Put(line, DisplaySlot::kFlagD, FlagText(def.instrD));
  Put(line, DisplaySlot::kFlagB, FlagText(def.instrB));
  Put(line, DisplaySlot::kFast, FlagText(def.sendFast));
  return line;
}

int DisplayLineVariable(std::string_view line) {
  long number = -1;
  // A line too short to hold the number field, or one whose trimmed field does not parse, gives
  // -1.
  if (line.size() < kNumberAt + kNumberWidth ||
      !ParseDecimalInteger(Trim(line.substr(kNumberAt, kNumberWidth)), number))
    return -1;
  // Variable 0 also gives -1, so a line that FormatDisplayLine made for an out-of-range v does not
  // read back as a variable.
  return (number >= 1 && number < Configuration::kVariables) ? static_cast<int>(number) : -1;
}

}  // namespace durnax

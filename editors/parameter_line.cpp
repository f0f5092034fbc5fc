/*
 * Builds the parameter editor's list line for one parameter and decides which parameters the
 * current user level lists and which it locks. FormatParameterLine copies a template whose marks
 * and bars sit at fixed positions, then writes each of the parameter's forms into its slot, so the
 * slot positions in kSlots and the positions in Template must agree.
 */
#include "editors/parameter_line.h"

#include <algorithm>
#include <array>

#include "config/physical_values.h"
#include "lists/list_line.h"
#include "lists/list_marks.h"
#include "platform/real6/number_format.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr int kLineLength = 86;
constexpr std::size_t kNameAndFlag = 16;
constexpr char kBar = '\xB3';

// The order of SlotName must match the order of kSlots, because Put indexes kSlots by it.
enum SlotName { kId, kName, kPhysical, kNotRead, kUnit, kDecimal, kHex, kHigh, kLow };
constexpr std::array<LineSlot, 9> kSlots = {
    {{2, 4}, {9, 17}, {29, 8}, {38, 1}, {40, 6}, {48, 6}, {59, 4}, {67, 8}, {78, 8}}};
// Behind the physical value of a value the converter has not sent (one from a file), as
// the header marks a version whose configuration was not completely read.
constexpr std::string_view kNotReadMark = "?";

// Marks and separators by position; everything else is a blank that the values overwrite.
std::string Template() {
  std::string t(kLineLength, ' ');
  PutAt(t, {1, 6, 8, 26}, static_cast<char>(list_mark::kHighlight));
  PutAt(t, {28, 37, 47, 54, 58, 63, 66, 75, 77, 86}, static_cast<char>(list_mark::kEditField));
  PutAt(t, {7, 27, 46, 56, 65, 76}, kBar);
  return t;
}

void Put(std::string& line, SlotName slot, std::string_view value) {
  PutInSlot(line, kSlots[slot], value);
}

const FormatDef& FormatOf(const Configuration& c, const ParameterDef& p) {
  return c.formatDefs[p.formatIndex];
}

bool InTable(int number) {
  return number >= 0 && number < Configuration::kParameters;
}

}  // namespace

bool ParameterListed(const Configuration& c, int number) {
  if (!InTable(number)) return false;
  const ParameterDef& p = c.parameterDefs[number];
  // A parameter is listed only if it has a name. From user level 2 upward, parameters with access
  // level 0 are hidden as well; for example, user level 2 with access level 0 is not listed.
  return !p.name.empty() && (c.userLevel < 2 || p.accessLevel != 0);
}

bool ParameterLocked(const Configuration& c, int number) {
  if (!InTable(number)) return true;
  // A parameter is locked when its access level is below the user level; for example, access level
  // 1 at user level 2 is locked. A number outside the table always counts as locked.
  return c.parameterDefs[number].accessLevel < c.userLevel;
}

std::string FormatParameterLine(const Configuration& c, int number) {
  // A number outside the table shows parameter 0's line instead of indexing past parameterDefs.
  const int n = InTable(number) ? number : 0;
  const ParameterDef& p = c.parameterDefs[n];
  const FormatDef& f = FormatOf(c, p);
  std::string line = Template();
  Put(line, kId, IntText(n, 4));
  std::string name = (ParameterLocked(c, n) ? "*" : " ") + p.name;
  // The lock flag plus the name is cut to 16 bytes so that it stays inside the name slot.
  if (name.size() > kNameAndFlag) name.resize(kNameAndFlag);
  Put(line, kName, name);
  Put(line, kPhysical, RealText(ParameterToPhysical(c, n), 8, f.decimals));
  if (!p.valueRead) Put(line, kNotRead, kNotReadMark);
  Put(line, kUnit, f.unit);
  Put(line, kDecimal, ParameterRawText(c, n));
  Put(line, kHex, LongToHex(p.value, 4));
  // The 16-bit raw value is split for the two binary fields: 0x1234 gives a high byte of 0x12 and
  // a low byte of 0x34.
  Put(line, kHigh, ByteToBinary(static_cast<std::uint8_t>(p.value >> 8)));
  Put(line, kLow, ByteToBinary(static_cast<std::uint8_t>(p.value & 0xFF)));
  return line;
}

}  // namespace durnax

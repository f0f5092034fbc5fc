/*
 * Compares parameter values from two sources, the live table and a parameter file. Each source is
 * first turned into a ParameterSide, and the comparison then walks the table's named parameters.
 * FileSide keeps only value and overflow entries. CompareParameters reports a parameter only when
 * both sides give it and either the values differ or the target side is out of range.
 * ComparedValueText and DifferenceMarks word a difference for display.
 */
#include "editors/parameter_compare.h"

#include "config/physical_values.h"
#include "editors/parameter_file.h"
#include "ui/conversions.h"

namespace durnax {

ParameterSide TableSide(const Configuration& c) {
  ParameterSide side;
  side.version = c.configName;
  for (int n = 1; n < Configuration::kParameters; ++n) {
    // In the table's side, only named parameters count as given. Parameter 0 is never filled.
    side.given[n] = !c.parameterDefs[n].name.empty();
    side.raw[n] = c.parameterDefs[n].value;
  }
  return side;
}

ParameterSide FileSide(const Configuration& c, const std::vector<std::string>& lines) {
  using Kind = ParameterFileEntry::Kind;
  ParameterSide side;
  // The file's first line stands as its version; it is empty for an empty file.
  side.version = lines.empty() ? std::string() : lines.front();
  for (const ParameterFileEntry& e : ReadParameterFileEntries(c, lines)) {
    if (e.kind != Kind::kValue && e.kind != Kind::kOverflow) continue;
    // A later line for the same parameter wins, as it does when the file is loaded.
    side.given[e.number] = true;
    side.outOfRange[e.number] = e.kind == Kind::kOverflow;
    side.raw[e.number] = e.raw;
    side.outOfRangeText[e.number] = e.kind == Kind::kOverflow ? e.valueText : std::string();
  }
  return side;
}

std::vector<ParameterDifference> CompareParameters(const Configuration& c,
                                                   const ParameterSide& from,
                                                   const ParameterSide& to) {
  std::vector<ParameterDifference> diffs;
  for (int n = 1; n < Configuration::kParameters; ++n) {
    const ParameterDef& p = c.parameterDefs[n];
    if (p.name.empty() || !from.given[n] || !to.given[n]) continue;
    // An out-of-range target is always listed, even when its raw value equals the source's.
    if (!to.outOfRange[n] && from.raw[n] == to.raw[n]) continue;
    ParameterDifference d;
    d.number = n;
    d.from = from.raw[n];
    d.to = to.raw[n];
    d.outOfRange = to.outOfRange[n];
    // A parameter whose access level is below the user's level is marked not writable.
    d.notWritable = p.accessLevel < c.userLevel;
    d.outOfRangeText = to.outOfRangeText[n];
    diffs.push_back(d);
  }
  return diffs;
}

std::string ComparedValueText(const Configuration& c, int number, std::uint16_t raw) {
  std::string text = Trim(ParameterFileValueText(c, number, raw));
  const std::string& unit = ParameterFormat(c, number).unit;
  if (!unit.empty()) text += " " + unit;
  return text;
}

std::string DifferenceMarks(const ParameterDifference& diff) {
  std::string marks;
  if (diff.outOfRange) marks = "out of range";
  // Both marks are joined by a comma: "out of range, not writable".
  if (diff.notWritable) marks += std::string(marks.empty() ? "" : ", ") + "not writable";
  return marks;
}

}  // namespace durnax

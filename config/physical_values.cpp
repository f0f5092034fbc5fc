/*
 * Converts between the 16-bit raw values the converter exchanges and physical Real6 values, using
 * the offset, factor and value type of a variable's or parameter's format. It also renders a
 * parameter's stored raw value and finds a parameter by name. Value type 0 reads raw as signed
 * 16-bit, type 1 as unsigned, and any other type is not a number. PhysicalToRaw inverts
 * RawToPhysical and flags results that leave the format's range.
 */
#include "config/physical_values.h"

#include "platform/real6/number_format.h"
#include "ui/conversions.h"

namespace durnax {

namespace {

// The same bits give different values by type: raw 0xFFFF is -1 under type 0 and 65535 under type
// 1. With offset 100 and factor 0.5, raw 300 gives (300 - 100) x 0.5 = 100.
Real6 RawToPhysical(const FormatDef& f, std::uint16_t raw) {
  Real6 value;
  if (f.valueType == 0) {
    value = static_cast<std::int16_t>(raw);
  } else if (f.valueType == 1) {
    value = raw;
  } else {
    // Any other value type yields -1, whatever the raw value.
    return -1;
  }
  return (value - f.offset) * f.factor;
}

}  // namespace

const FormatDef& ParameterFormat(const Configuration& c, int parameter) {
  return c.formatDefs[c.parameterDefs[parameter].formatIndex];
}

Real6 VariableToPhysical(const Configuration& c, std::uint16_t raw, int variable) {
  return RawToPhysical(VariableFormat(c, variable), raw);
}

Real6 ParameterToPhysical(const Configuration& c, int parameter) {
  return ParameterRawToPhysical(c, parameter, c.parameterDefs[parameter].value);
}

Real6 ParameterRawToPhysical(const Configuration& c, int parameter, std::uint16_t raw) {
  return RawToPhysical(c.formatDefs[c.parameterDefs[parameter].formatIndex], raw);
}

void PhysicalToRaw(const Configuration& c, const Real6& physical, int number, ValueTable table,
                   std::uint16_t& raw, std::uint16_t& error) {
  // The table argument decides which definition table supplies the format index for the same
  // number.
  const int formatIndex = table == ValueTable::Variable ? c.variableDefs[number].formatIndex
                                                        : c.parameterDefs[number].formatIndex;
  const FormatDef& f = c.formatDefs[formatIndex];
  if (f.valueType != 0 && f.valueType != 1) return;
  // With factor 0 (only from a damaged file) every raw value means the same physical value:
  // no entry can be converted, so each one is refused like a quotient beyond the range.
  const std::int32_t r =
      f.factor.isZero() ? INT32_MAX : RoundToLong(physical / f.factor + f.offset);
  // For type 1, r = 70000 does not fit, so error becomes 1 and raw receives 70000 & 0xFFFF = 4464.
  const bool fits = f.valueType == 0 ? (r >= -32768 && r <= 32767) : (r >= 0 && r <= 65535);
  if (!fits) error = 1;
  // Casting through uint32 keeps the two's complement bits, so r = -1 stores 0xFFFF, which reads
  // back as -1 under type 0.
  raw = static_cast<std::uint16_t>(static_cast<std::uint32_t>(r) & 0xFFFF);
}

std::string ParameterRawText(const Configuration& c, int parameter) {
  const ParameterDef& p = c.parameterDefs[parameter];
  const FormatDef& f = c.formatDefs[p.formatIndex];
  // The value stays -1 when the value type is neither 0 nor 1.
  std::int64_t value = -1;
  if (f.valueType == 0) value = static_cast<std::int16_t>(p.value);
  if (f.valueType == 1) value = p.value;
  // The widest values, -32768 and 65535, each take 6 characters.
  return IntText(value, 6);
}

ParameterLookup FindParameterByName(const Configuration& c, std::string_view name) {
  // Both sides are upper-cased, so the comparison ignores case; the loop returns at the first
  // match, so a duplicated name gives its lowest number.
  const std::string wanted = UpperText(name);
  for (int n = 0; n < Configuration::kParameters; ++n) {
    if (UpperText(c.parameterDefs[n].name) == wanted) return ParameterLookup{true, n};
  }
  return ParameterLookup{};
}

}  // namespace durnax

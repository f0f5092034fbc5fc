#include "config/physical_values.h"

#include "platform/number_format.h"
#include "ui/conversions.h"

namespace durnax {

namespace {

const FormatDef& FormatAt(const Configuration& c, int index) {
  return c
      .formatDefs[(index >= 0 && index < Configuration::kFormats) ? index
                                                                  : Configuration::kFormats - 1];
}

int VariableIndex(int v) {
  return (v >= 0 && v < Configuration::kVariables) ? v : 0;
}
int ParameterIndex(int p) {
  return (p >= 0 && p < Configuration::kParameters) ? p : 0;
}

Real6 RawToPhysical(const FormatDef& f, std::uint16_t raw) {
  Real6 value;
  if (f.valueType == 0) {
    value = static_cast<std::int16_t>(raw);
  } else if (f.valueType == 1) {
    value = raw;
  } else {
    return -1;
  }
  return (value - f.offset) * f.factor;
}

}  // namespace

const FormatDef& ParameterFormat(const Configuration& c, int parameter) {
  return FormatAt(c, c.parameterDefs[ParameterIndex(parameter)].formatIndex);
}

Real6 VariableToPhysical(const Configuration& c, std::uint16_t raw, int variable) {
  return RawToPhysical(VariableFormat(c, variable), raw);
}

Real6 ParameterToPhysical(const Configuration& c, int parameter) {
  return ParameterRawToPhysical(c, parameter, c.parameterDefs[ParameterIndex(parameter)].value);
}

Real6 ParameterRawToPhysical(const Configuration& c, int parameter, std::uint16_t raw) {
  return RawToPhysical(FormatAt(c, c.parameterDefs[ParameterIndex(parameter)].formatIndex), raw);
}

void PhysicalToRaw(const Configuration& c, const Real6& physical, int number, ValueTable table,
                   std::uint16_t& raw, std::uint16_t& error) {
  const int formatIndex = table == ValueTable::Variable
                              ? c.variableDefs[VariableIndex(number)].formatIndex
                              : c.parameterDefs[ParameterIndex(number)].formatIndex;
  const FormatDef& f = FormatAt(c, formatIndex);
  if (f.valueType != 0 && f.valueType != 1) return;
  // With factor 0 (only from a damaged file) every raw value means the same physical value:
  // no entry can be converted, so each one is refused like a quotient beyond the range.
  const std::int32_t r =
      f.factor.isZero() ? INT32_MAX : RoundToLong(physical / f.factor + f.offset);
  const bool fits = f.valueType == 0 ? (r >= -32768 && r <= 32767) : (r >= 0 && r <= 65535);
  if (!fits) error = 1;
  raw = static_cast<std::uint16_t>(static_cast<std::uint32_t>(r) & 0xFFFF);
}

std::string ParameterRawText(const Configuration& c, int parameter) {
  const ParameterDef& p = c.parameterDefs[ParameterIndex(parameter)];
  const FormatDef& f = FormatAt(c, p.formatIndex);
  std::int64_t value = -1;
  if (f.valueType == 0) value = static_cast<std::int16_t>(p.value);
  if (f.valueType == 1) value = p.value;
  return IntText(value, 6);
}

ParameterLookup FindParameterByName(const Configuration& c, std::string_view name) {
  const std::string wanted = UpperText(name);
  for (int n = 0; n < Configuration::kParameters; ++n) {
    if (UpperText(c.parameterDefs[n].name) == wanted) return ParameterLookup{true, n};
  }
  return ParameterLookup{};
}

}  // namespace durnax

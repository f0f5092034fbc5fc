#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace durnax {

// Raw converter values and physical values: physical = (raw - offset) x factor with the
// format of the variable or parameter, in the real type's arithmetic. A number outside its
// table means the spare entry (variable or parameter 0, format 80).
Real6 VariableToPhysical(const Configuration& c, std::uint16_t raw, int variable);
Real6 ParameterToPhysical(const Configuration& c, int parameter);
// Another raw value of parameter p, in p's format.
Real6 ParameterRawToPhysical(const Configuration& c, int parameter, std::uint16_t raw);

// The format of parameter p; a number outside a table means its spare entry.
const FormatDef& ParameterFormat(const Configuration& c, int parameter);

enum class ValueTable { Variable, Parameter };
// raw := physical / factor + offset, rounded halves away from zero. Sets error to 1 when the
// result does not fit the format's 16-bit type; raw still receives its low 16 bits. Never
// clears error (the caller does). A format that is not a number leaves both untouched.
void PhysicalToRaw(const Configuration& c, const Real6& physical, int number, ValueTable table,
                   std::uint16_t& raw, std::uint16_t& error);
// The stored value as a decimal number in 6 characters (-1 for a format that is no number).
std::string ParameterRawText(const Configuration& c, int parameter);

struct ParameterLookup {
  bool found = false;
  int number = Configuration::kParameters - 1;
};
// The first parameter (0..600) whose name equals `name` ignoring case.
ParameterLookup FindParameterByName(const Configuration& c, std::string_view name);

}  // namespace durnax

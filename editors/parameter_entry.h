#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/configuration.h"

namespace durnax {

// The value fields of a parameter line, in line order.
namespace parameter_field {
constexpr int kPhysical = 1;
constexpr int kDecimal = 2;
constexpr int kHex = 3;
constexpr int kHighByte = 4;
constexpr int kLowByte = 5;
}  // namespace parameter_field

// The converter value that `text`, typed into `field` of parameter `number`'s line, asks
// for; nothing when the text is not a number of that form or does not fit the parameter's
// format. The byte fields keep the other byte of the current value.
std::optional<std::uint16_t> EnteredParameterValue(const Configuration& c, int number, int field,
                                                   std::string_view text);

}  // namespace durnax

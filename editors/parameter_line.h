#pragma once
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace durnax {

// Which parameters the user level shows, and which of those it may change.
bool ParameterListed(const Configuration& c, int number);
bool ParameterLocked(const Configuration& c, int number);

// The editor's line for one parameter: 86 bytes with highlight marks around the number and
// the name and edit field marks around the five value forms (physical value, decimal,
// hexadecimal, high byte and low byte in binary), 72 screen columns in all.
std::string FormatParameterLine(const Configuration& c, int number);

// A row of separators only, without fields, for filling a short list.
inline constexpr std::string_view kBlankParameterRow =
    "    \xB3                 \xB3                \xB3       \xB3      \xB3        \xB3        ";

// The two heading rows above the list.
inline constexpr std::string_view kParameterHeading1 =
    " ID \xB3     Name        \xB3Physical        \xB3"
    "ConverterValue\xB3      Binary     ";
inline constexpr std::string_view kParameterHeading2 =
    "    \xB3 \"*\" = locked    \xB3 Value   [unit] \xB3"
    "dezimal\xB3hexadz\xB3HighByte\xB3Low Byte";

}  // namespace durnax

#pragma once
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace durnax {

// The fields of a display line, in line order: the three scale values typed in place, then
// the flags that Enter switches.
namespace display_field {
constexpr int kScaleMin = 1;
constexpr int kScaleMax = 2;
constexpr int kScaleStep = 3;
constexpr int kBar = 4;       // instrA
constexpr int kValueBox = 5;  // instrD
constexpr int kBitsBox = 6;   // instrB
constexpr int kSendFast = 7;
}  // namespace display_field

// Which variables the user level shows: named ones, and at the customer level only those of
// a non-zero access level.
bool DisplayListed(const Configuration& c, int v);

// The editor's line for one variable: 89 bytes with highlight marks around the number and
// the name, the format's counts per unit and offset, edit fields around scale minimum,
// maximum and step and pick fields around the four flags ("*" when set), 71 screen columns.
std::string FormatDisplayLine(const Configuration& c, int v);

// The variable number of a display line, or -1 for a line without one (the rows that fill
// a short list).
int DisplayLineVariable(std::string_view line);

// A row of separators only, without fields, for filling a short list.
inline constexpr std::string_view kBlankDisplayRow =
    "    \xB3                \xB3        \xB3      \xB3       \xB3       \xB3      \xB3 \xB3 \xB3 "
    "\xB3    ";

// The two heading rows above the list.
inline constexpr std::string_view kDisplayHeading1 =
    " ID \xB3     Name       \xB3 Factor \xB3Offset\xB3 Scale \xB3 Scale \xB3 Step "
    "\xB3Instr\xB3Send";
inline constexpr std::string_view kDisplayHeading2 =
    "    \xB3                \xB3        \xB3      \xB3  min  \xB3  max  \xB3      \xB3"
    "a\xB3"
    "d\xB3"
    "b\xB3"
    "fast";

}  // namespace durnax

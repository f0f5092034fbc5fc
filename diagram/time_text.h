#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace durnax {

// The names of the four time units (" ms ", "sec", "min", "hour").
std::string_view TimeUnitName(int unit);
// A time in 0.1 ms as text in the unit.
std::string TimeText(std::int32_t time, int unit, int width);
// Reads a time in the unit; leaves `time` unchanged when the text doesn't read.
void ParseTimeText(std::string_view text, std::int32_t& time, int unit);

}  // namespace durnax

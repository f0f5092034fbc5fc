#pragma once
#include <string_view>

namespace durnax {

// Numbers in the converter's texts, in the usual decimal syntax and nothing else: the whole
// text must be the number. Integers: an optional sign and digits. Reals: an optional sign,
// digits with an optional decimal point, an optional exponent; the result is finite.
// False (and `out` unchanged) for anything else, including an empty text, "0x10", "inf"
// and integers beyond the range of long.
bool ParseDecimalInteger(std::string_view text, long& out);
bool ParseDecimalReal(std::string_view text, double& out);

}  // namespace durnax

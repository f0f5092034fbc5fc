#pragma once
#include <string_view>

#include "config/real6.h"

namespace durnax {

// Numbers in the converter's texts, in the usual decimal syntax and nothing else: the whole
// text must be the number. Integers: an optional sign and digits. Reals: an optional sign,
// digits with an optional decimal point, an optional exponent; the decimal value is
// rounded once to the nearest real, and values too small for it are 0.
// False (and `out` unchanged) for anything else, including an empty text, "0x10", "inf",
// integers beyond the range of long and reals beyond the largest real.
bool ParseDecimalInteger(std::string_view text, long& out);
bool ParseDecimalReal(std::string_view text, Real6& out);

}  // namespace durnax

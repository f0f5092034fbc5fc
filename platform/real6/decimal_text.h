#pragma once
#include <string_view>

#include "platform/real6/number_text.h"
#include "platform/real6/real6.h"

namespace durnax {

// Reals in the converter's texts, in the usual decimal syntax and nothing else (integers:
// ParseDecimalInteger): the whole text is an optional sign, digits with an optional decimal
// point, an optional exponent. The decimal value is rounded once to the nearest real, and
// values too small for it are 0. False (and `out` unchanged) for anything else, including
// an empty text, "0x10", "inf" and reals beyond the largest real.
bool ParseDecimalReal(std::string_view text, Real6& out);

}  // namespace durnax

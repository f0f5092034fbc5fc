#pragma once
#include <cstdint>

#include "platform/bytes/uint128.h"
#include "platform/real6/real6.h"

// The one rounding of the real type, shared by its conversions and its arithmetic.
namespace durnax::real6_rounding {

// Wide enough for an exact sum or product of two significands.
using Wide = UInt128;

// A real taken apart: value = (-1)^negative x significand x 2^exponent, with a 40-bit
// significand (the implied 1 and the 39 stored bits), or significand 0 for the value 0.
struct Parts {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
};
Parts Unpack(const Real6& r);

// The real nearest to (-1)^negative x (significand + e) x 2^exponent, where e is 0 when
// `inexact` is false and lies strictly between 0 and 1 otherwise. Ties go to the even
// significand. `overflowed`, when given, tells whether the result had to be clamped.
// Pre: with `inexact`, significand has more than 41 bits, so that e cannot decide a tie.
Real6 Round(bool negative, Wide significand, int exponent, bool inexact = false,
            bool* overflowed = nullptr);

// The largest real of the given sign, where results beyond the range are clamped.
Real6 Largest(bool negative);

// The same value in its one byte form: a 0 with stray mantissa or sign bits becomes all zeros.
inline Real6 Canonical(const Parts& p) {
  return Round(p.negative, p.significand, p.exponent);
}

}  // namespace durnax::real6_rounding

#include <utility>

#include "platform/real6/real6.h"
#include "platform/real6/real6_rounding.h"

namespace durnax {

using real6_rounding::Canonical;
using real6_rounding::Parts;
using real6_rounding::Round;
using real6_rounding::Unpack;
using real6_rounding::Wide;

namespace {

// Quotient bits beyond the significand: with at least 42 bits and the remainder as the
// inexact flag the single rounding is exact.
constexpr int kQuotientShift = 42;
// Beyond this many places the smaller term is less than a quarter of the larger one's last
// unit, so the larger one is the rounded sum even next to a power of two.
constexpr int kNegligibleShift = 41;

Real6 Sum(Parts a, Parts b) {
  if (b.significand == 0) return Canonical(a);
  if (a.significand == 0) return Canonical(b);
  if (a.exponent < b.exponent) std::swap(a, b);
  const int shift = a.exponent - b.exponent;
  if (shift > kNegligibleShift) return Canonical(a);
  // Exact: at most 82 bits.
  const Wide large = Wide{a.significand} << shift;
  const Wide small = b.significand;
  if (a.negative == b.negative) return Round(a.negative, large + small, b.exponent);
  if (large == small) return Real6{};
  return large > small ? Round(a.negative, large - small, b.exponent)
                       : Round(b.negative, small - large, b.exponent);
}

}  // namespace

Real6 Real6::operator-() const {
  Parts p = Unpack(*this);
  p.negative = !p.negative;
  return Canonical(p);
}

Real6 operator+(const Real6& a, const Real6& b) {
  return Sum(Unpack(a), Unpack(b));
}

Real6 operator-(const Real6& a, const Real6& b) {
  Parts negated = Unpack(b);
  negated.negative = !negated.negative;
  return Sum(Unpack(a), negated);
}

Real6 operator*(const Real6& a, const Real6& b) {
  const Parts x = Unpack(a);
  const Parts y = Unpack(b);
  return Round(x.negative != y.negative, Wide{x.significand} * y.significand,
               x.exponent + y.exponent);
}

Real6 operator/(const Real6& a, const Real6& b) {
  const Parts x = Unpack(a);
  const Parts y = Unpack(b);
  if (x.significand == 0) return Real6{};
  if (y.significand == 0) return real6_rounding::Largest(x.negative);
  const Wide dividend = Wide{x.significand} << kQuotientShift;
  const Wide quotient = dividend / y.significand;
  const bool inexact = dividend % y.significand != 0;
  return Round(x.negative != y.negative, quotient, x.exponent - y.exponent - kQuotientShift,
               inexact);
}

bool operator==(const Real6& a, const Real6& b) {
  return a.toDouble() == b.toDouble();
}

std::weak_ordering operator<=>(const Real6& a, const Real6& b) {
  // Exact: the doubles are the reals themselves.
  const double x = a.toDouble();
  const double y = b.toDouble();
  if (x < y) return std::weak_ordering::less;
  if (x > y) return std::weak_ordering::greater;
  return std::weak_ordering::equivalent;
}

}  // namespace durnax

#include "platform/real6/real6.h"

#include <bit>
#include <cmath>

#include "platform/real6/real6_rounding.h"

namespace durnax {

namespace real6_rounding {
namespace {

constexpr int kExponentBias = 129;
constexpr int kMantissaBits = 39;
constexpr int kSignificandBits = kMantissaBits + 1;
// Exponent byte of a value whose 40-bit significand is scaled by 2^exponent.
constexpr int kByteOfExponent = kExponentBias + kMantissaBits;
constexpr std::uint64_t kImpliedBit = std::uint64_t{1} << kMantissaBits;

Real6 Compose(bool negative, int exponentByte, std::uint64_t mantissa) {
  Real6 r;
  r.bytes[0] = static_cast<std::uint8_t>(exponentByte);
  for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  if (negative) r.bytes[5] |= 0x80;
  return r;
}

int BitWidth(Wide v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(v));
}

}  // namespace

Real6 Largest(bool negative) {
  return Compose(negative, 255, kImpliedBit - 1);
}

Parts Unpack(const Real6& r) {
  if (r.bytes[0] == 0) return Parts{};
  std::uint64_t mantissa = r.bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) mantissa = (mantissa << 8) | r.bytes[i];
  return Parts{(r.bytes[5] & 0x80) != 0, r.bytes[0] - kByteOfExponent, mantissa | kImpliedBit};
}

// A value below the smallest exponent (after rounding) becomes 0, one beyond the largest
// the largest value of its sign.
Real6 Round(bool negative, Wide significand, int exponent, bool inexact, bool* overflowed) {
  if (overflowed) *overflowed = false;
  if (significand == 0) return Real6{};
  const int width = BitWidth(significand);
  if (width > kSignificandBits) {
    const int drop = width - kSignificandBits;
    const Wide dropped = significand & ((Wide{1} << drop) - 1);
    const Wide half = Wide{1} << (drop - 1);
    significand >>= drop;
    exponent += drop;
    if (dropped > half || (dropped == half && (inexact || (significand & 1)))) ++significand;
    if (significand >> kSignificandBits) {  // rounded up to the next power of two
      significand >>= 1;
      ++exponent;
    }
  } else {
    significand <<= kSignificandBits - width;
    exponent -= kSignificandBits - width;
  }
  const int exponentByte = exponent + kByteOfExponent;
  if (exponentByte < 1) return Real6{};
  if (exponentByte > 255) {
    if (overflowed) *overflowed = true;
    return Largest(negative);
  }
  return Compose(negative, exponentByte, static_cast<std::uint64_t>(significand) - kImpliedBit);
}

}  // namespace real6_rounding

using real6_rounding::Round;
using real6_rounding::Unpack;

Real6 Real6::FromDouble(double value) {
  if (value == 0.0 || std::isnan(value)) return Real6{};
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return real6_rounding::Largest(negative);
  int e = 0;
  const double f = std::frexp(std::fabs(value), &e);  // |value| = f x 2^e, 0.5 <= f < 1
  // Exact: f has at most 53 significant bits.
  const auto significand = static_cast<std::uint64_t>(std::ldexp(f, 53));
  return Round(negative, significand, e - 53);
}

Real6 Real6::FromMagnitude(bool negative, std::uint64_t magnitude) {
  return Round(negative, magnitude, 0);
}

Real6 Real6::FromBytes(const std::uint8_t* p) {
  Real6 r;
  for (int i = 0; i < 6; ++i) r.bytes[i] = p[i];
  return r;
}

double Real6::toDouble() const {
  const real6_rounding::Parts p = Unpack(*this);
  const double magnitude = std::ldexp(static_cast<double>(p.significand), p.exponent);
  return p.negative ? -magnitude : magnitude;
}

void Real6::store(std::uint8_t* p) const {
  for (int i = 0; i < 6; ++i) p[i] = bytes[i];
}

std::int32_t RoundToLong(const Real6& x) {
  // std::round is exact on the double of a real, and rounds halves away from zero.
  const double r = std::round(x.toDouble());
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(r);
}

Real6 Trunc(const Real6& x) {
  // A double holds every real, and cutting adds no digits.
  return Real6::FromDouble(std::trunc(x.toDouble()));
}

Real6 Abs(const Real6& x) {
  return x < Real6(0) ? -x : x;
}

}  // namespace durnax

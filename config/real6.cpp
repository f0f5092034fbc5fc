#include "config/real6.h"

#include <cmath>

namespace durnax {

namespace {

constexpr int kExponentBias = 129;
constexpr int kMantissaBits = 39;
constexpr std::uint64_t kMantissaLimit = std::uint64_t{1} << kMantissaBits;

Real6 Compose(bool negative, int exponentByte, std::uint64_t mantissa) {
  Real6 r;
  r.bytes[0] = static_cast<std::uint8_t>(exponentByte);
  for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  if (negative) r.bytes[5] |= 0x80;
  return r;
}

}  // namespace

// Rounding to the 39-bit mantissa is to nearest with ties to even, like the host's own
// floating point. A value below the smallest exponent becomes 0; a value beyond the largest
// (about 1.7e38), infinity included, is clamped to the largest value of its sign, so a
// stored real is always finite. NaN has no representation and is stored as 0.
Real6 Real6::FromDouble(double value) {
  if (value == 0.0 || std::isnan(value)) return Real6{};
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return Compose(negative, 255, kMantissaLimit - 1);

  int e = 0;
  const double f = std::frexp(magnitude, &e);  // magnitude = f * 2^e, 0.5 <= f < 1
  int exponent = e - 1;                        // magnitude = (2f) * 2^exponent, 1 <= 2f < 2
  // Exact: 2f - 1 has at most 52 fraction bits, and scaling by a power of two is exact.
  const double scaled = std::ldexp(2.0 * f - 1.0, kMantissaBits);
  double whole = std::floor(scaled);
  const double rest = scaled - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  auto mantissa = static_cast<std::uint64_t>(whole);
  if (mantissa == kMantissaLimit) {  // rounded up to the next power of two
    mantissa = 0;
    ++exponent;
  }
  const int exponentByte = exponent + kExponentBias;
  if (exponentByte < 1) return Real6{};
  if (exponentByte > 255) return Compose(negative, 255, kMantissaLimit - 1);
  return Compose(negative, exponentByte, mantissa);
}

Real6 Real6::FromBytes(const std::uint8_t* p) {
  Real6 r;
  for (int i = 0; i < 6; ++i) r.bytes[i] = p[i];
  return r;
}

double Real6::toDouble() const {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t mantissa = bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) mantissa = (mantissa << 8) | bytes[i];
  const double magnitude = std::ldexp(
      1.0 + std::ldexp(static_cast<double>(mantissa), -kMantissaBits), bytes[0] - kExponentBias);
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

void Real6::store(std::uint8_t* p) const {
  for (int i = 0; i < 6; ++i) p[i] = bytes[i];
}

}  // namespace durnax

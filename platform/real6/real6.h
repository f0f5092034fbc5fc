#pragma once
#include <array>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace durnax {

// The 6-byte real in which every real value is stored in memory and in files: byte 0 the
// exponent biased by 129 (0 means the value 0), bytes 1..5 a 39-bit mantissa, least
// significant byte first, with an implied leading 1, and the sign in the top bit of byte 5.
//
// Arithmetic is the real type's own: every operation rounds its exact result once to the
// 39-bit mantissa, to nearest with ties to even, so 1.25 / 0.1 is exactly 12.5 and 30 x 0.1
// exactly 3, as the converter's tables expect. A result below the smallest exponent is 0;
// one beyond the largest (about 1.7e38) is clamped to the largest value of its sign, so a
// real is always finite. Division by zero gives that largest value with the sign of the
// dividend, and 0 / 0 gives 0: a broken format never stops the program.
struct Real6 {
  std::array<std::uint8_t, 6> bytes{};

  constexpr Real6() = default;
  constexpr explicit Real6(const std::array<std::uint8_t, 6>& b) : bytes(b) {}
  // Integers convert exactly up to 2^40 in magnitude; larger ones are rounded.
  template <std::integral T>
  Real6(T value)  // NOLINT(google-explicit-constructor): integers mix freely with reals
      : Real6(FromInteger(value)) {}

  // Rounded as every operation rounds; NaN becomes 0, infinities the largest value.
  static Real6 FromDouble(double value);
  static Real6 FromBytes(const std::uint8_t* p);
  // The real nearest to digits x 10^exponent10 (digits: decimal digits only, maybe none),
  // negated when `negative`: the exact decimal value rounded once. Nothing when the value
  // is beyond the largest real.
  static std::optional<Real6> FromDecimal(bool negative, std::string_view digits, long exponent10);

  // Exact: a double holds every real.
  double toDouble() const;
  void store(std::uint8_t* p) const;
  bool isZero() const { return bytes[0] == 0; }

  Real6 operator-() const;
  Real6& operator+=(const Real6& r) { return *this = *this + r; }
  Real6& operator-=(const Real6& r) { return *this = *this - r; }
  Real6& operator*=(const Real6& r) { return *this = *this * r; }
  Real6& operator/=(const Real6& r) { return *this = *this / r; }
  friend Real6 operator+(const Real6& a, const Real6& b);
  friend Real6 operator-(const Real6& a, const Real6& b);
  friend Real6 operator*(const Real6& a, const Real6& b);
  friend Real6 operator/(const Real6& a, const Real6& b);

  // By value: every real with exponent byte 0 is the same 0.
  friend bool operator==(const Real6& a, const Real6& b);
  friend std::weak_ordering operator<=>(const Real6& a, const Real6& b);

 private:
  template <std::integral T>
  static Real6 FromInteger(T value) {
    if constexpr (std::is_signed_v<T>) {
      const auto v = static_cast<std::int64_t>(value);
      return FromMagnitude(
          v < 0, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    } else {
      return FromMagnitude(false, static_cast<std::uint64_t>(value));
    }
  }
  static Real6 FromMagnitude(bool negative, std::uint64_t magnitude);
};

// The nearest integer, halves away from zero, limited to the 32-bit range.
std::int32_t RoundToLong(const Real6& x);
// The whole part, cut towards zero, and the magnitude; both exact.
Real6 Trunc(const Real6& x);
Real6 Abs(const Real6& x);

}  // namespace durnax

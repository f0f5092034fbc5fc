#pragma once
#include <array>
#include <cstdint>

namespace durnax {

// The 6-byte real in which every real value is stored in memory and in files: byte 0 the
// exponent biased by 129 (0 means the value 0), bytes 1..5 a 39-bit mantissa, least
// significant byte first, with an implied leading 1, and the sign in the top bit of byte 5.
// Arithmetic is done in double; a computed value is rounded to the 39-bit mantissa when it
// is stored.
struct Real6 {
  std::array<std::uint8_t, 6> bytes{};

  static Real6 FromDouble(double value);
  static Real6 FromBytes(const std::uint8_t* p);
  double toDouble() const;
  void store(std::uint8_t* p) const;

  bool operator==(const Real6&) const = default;
};

}  // namespace durnax

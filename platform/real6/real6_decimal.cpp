#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/real6/real6.h"
#include "platform/real6/real6_rounding.h"

namespace durnax {
namespace {

// A non-negative integer of any size: 32-bit limbs, least significant first, no leading
// zero limbs (0 has none).
using Natural = std::vector<std::uint32_t>;

void MultiplyAdd(Natural& n, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : n) {
    const std::uint64_t v = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(v);
    carry = v >> 32;
  }
  if (carry) n.push_back(static_cast<std::uint32_t>(carry));
}

Natural ShiftedLeft(const Natural& n, int bits) {
  if (n.empty()) return n;
  const int limbs = bits / 32;
  const int rest = bits % 32;
  Natural out(static_cast<std::size_t>(limbs), 0);
  std::uint32_t carry = 0;
  for (std::uint32_t limb : n) {
    out.push_back((limb << rest) | carry);
    carry = rest ? limb >> (32 - rest) : 0;
  }
  if (carry) out.push_back(carry);
  return out;
}

int BitWidth(const Natural& n) {
  return n.empty() ? 0 : static_cast<int>(32 * (n.size() - 1)) + std::bit_width(n.back());
}

int Compare(const Natural& a, const Natural& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// Pre: a >= b.
void Subtract(Natural& a, const Natural& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t v = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
    borrow = v < 0 ? 1 : 0;
    if (v < 0) v += std::int64_t{1} << 32;
    a[i] = static_cast<std::uint32_t>(v);
  }
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// The value lies in [10^(m-1), 10^m) for the decimal magnitude m = digits + exponent. At
// 10^39 it is beyond the largest real (about 1.7e38); below 10^-39 it is less than half
// the smallest one (2^-128) and rounds to 0.
constexpr long kMagnitudeOverflow = 39;
constexpr long kMagnitudeUnderflow = -38;
// Quotient bits computed: from 42 (more than the 40 of the significand and the rounding
// bit, so the remainder alone decides whether a tie is exact) up to 43.
constexpr int kQuotientBits = 42;

}  // namespace

std::optional<Real6> Real6::FromDecimal(bool negative, std::string_view digits, long exponent10) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return Real6{};
  digits.remove_prefix(first);
  while (digits.back() == '0') {
    digits.remove_suffix(1);
    ++exponent10;
  }
  const long magnitude = static_cast<long>(digits.size()) + exponent10;
  if (magnitude > kMagnitudeOverflow) return std::nullopt;
  if (magnitude < kMagnitudeUnderflow) return Real6{};

  // value = numerator / denominator exactly.
  Natural numerator;
  for (char ch : digits) MultiplyAdd(numerator, 10, static_cast<std::uint32_t>(ch - '0'));
  Natural denominator{1};
  for (long i = 0; i < std::abs(exponent10); ++i)
    MultiplyAdd(exponent10 > 0 ? numerator : denominator, 10, 0);

  // Scale so that the quotient has 42 or 43 bits, then divide bit by bit.
  const int shift = kQuotientBits - (BitWidth(numerator) - BitWidth(denominator));
  if (shift > 0) numerator = ShiftedLeft(numerator, shift);
  if (shift < 0) denominator = ShiftedLeft(denominator, -shift);
  std::uint64_t quotient = 0;
  for (int bit = kQuotientBits; bit >= 0; --bit) {
    const Natural step = ShiftedLeft(denominator, bit);
    if (Compare(numerator, step) >= 0) {
      Subtract(numerator, step);
      quotient |= std::uint64_t{1} << bit;
    }
  }
  bool overflowed = false;
  const Real6 r =
      real6_rounding::Round(negative, quotient, -shift, !numerator.empty(), &overflowed);
  if (overflowed) return std::nullopt;
  return r;
}

}  // namespace durnax

#include "platform/real6/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace durnax {

namespace {

// Digits kept beyond the requested decimals before the final rounding. A double differs
// from a decimal tie by at least one unit in its 17th significant digit, so 20 more places
// decide every rounding exactly.
constexpr int kGuardDigits = 20;

std::string PadLeft(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// Adds one unit in the last digit of a digit string with at most one ".".
void IncrementLastDigit(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string IntText(std::int64_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string RealText(double value, int width, int decimals) {
  if (std::isnan(value)) return PadLeft("NAN", width);
  if (std::isinf(value)) return PadLeft(value < 0 ? "-INF" : "INF", width);
  decimals = std::clamp(decimals, 0, kMaxDecimals);

  // 309 integer digits at most, the point and the decimals.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::fixed, decimals + kGuardDigits);
  std::string digits(buffer.data(), result.ptr);
  const std::size_t point = digits.find('.');
  const std::size_t keep = decimals > 0 ? point + 1 + static_cast<std::size_t>(decimals) : point;
  const bool roundUp = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  digits.resize(keep);
  if (roundUp) IncrementLastDigit(digits);
  // A value that rounds to zero is written without a sign.
  const bool nonZero = digits.find_first_of("123456789") != std::string::npos;
  if (value < 0 && nonZero) digits.insert(digits.begin(), '-');
  return PadLeft(std::move(digits), width);
}

}  // namespace durnax

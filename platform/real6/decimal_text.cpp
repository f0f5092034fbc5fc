#include "platform/real6/decimal_text.h"

#include <algorithm>
#include <string>

namespace durnax {
namespace {

// Far beyond any exponent of the real type, and small enough to add digits to safely.
constexpr long kExponentLimit = 1'000'000'000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Sign, digits with at most one point and at least one digit, then an optional exponent
// with its own sign and at least one digit.
bool IsDecimalReal(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (IsDigit(t[i])) {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

bool ParseDecimalReal(std::string_view text, Real6& out) {
  if (!IsDecimalReal(text)) return false;
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') ++i;
  std::string digits;
  long exponent = 0;
  bool point = false;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      point = true;
    } else {
      digits.push_back(text[i]);
      if (point) --exponent;
    }
  }
  if (i < text.size()) {  // the exponent: "e" or "E", an optional sign, digits
    ++i;
    const bool negativeExponent = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    long e = 0;
    for (; i < text.size(); ++i) e = std::min(e * 10 + (text[i] - '0'), kExponentLimit);
    exponent += negativeExponent ? -e : e;
  }
  const std::optional<Real6> value = Real6::FromDecimal(negative, digits, exponent);
  if (!value) return false;
  out = *value;
  return true;
}

}  // namespace durnax

/*
 * Parses the converter's decimal numbers. A syntax check demands that the whole text be a plain
 * integer or real, then strtol or strtod converts it. Overflow or a non-finite result is rejected,
 * and `out` is written only on success.
 */
#include "link/decimal_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace durnax {
namespace {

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

bool ParseDecimalInteger(std::string_view text, long& out) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // A lone sign, or an empty text, is not a number.
  if (i == text.size()) return false;
  for (std::size_t k = i; k < text.size(); ++k)
    if (!IsDigit(text[k])) return false;
  const std::string s(text);
  // Reset first, because strtol sets errno only on failure; ERANGE then means the value is beyond
  // long.
  errno = 0;
  const long v = std::strtol(s.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

bool ParseDecimalReal(std::string_view text, double& out) {
  if (!IsDecimalReal(text)) return false;
  const std::string s(text);
  const double v = std::strtod(s.c_str(), nullptr);
  // Overflow yields an infinity and is rejected. Underflow yields 0 or a tiny value and is
  // accepted.
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace durnax

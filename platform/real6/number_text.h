#pragma once
#include <charconv>
#include <concepts>
#include <string_view>

namespace durnax {

// Whole texts as numbers in the usual decimal syntax and nothing else, the one reader of
// numbers in texts that files, the command line and the link bring. An integer is an
// optional sign and digits; a decimal number may also have a decimal point and an
// exponent ("-1.5e2", ".5"). No blanks, no "0x10", no "inf" or "nan". False, with `out`
// unchanged, for anything else, an empty text included, and for a value beyond the type
// (a negative one for an unsigned type).
template <std::integral T>
bool ParseDecimalInteger(std::string_view text, T& out);
bool ParseDecimalNumber(std::string_view text, double& out);

namespace number_text_detail {
// The text without a leading '+', which the standard readers do not take; empty when no
// digit (or, where allowed, a point) follows the sign.
std::string_view AfterPlus(std::string_view text, bool pointAllowed);
}  // namespace number_text_detail

template <std::integral T>
bool ParseDecimalInteger(std::string_view text, T& out) {
  text = number_text_detail::AfterPlus(text, false);
  if (text.empty()) return false;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace durnax

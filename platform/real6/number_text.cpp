#include "platform/real6/number_text.h"

namespace durnax {

namespace number_text_detail {

std::string_view AfterPlus(std::string_view text, bool pointAllowed) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // A digit (or a point) must follow the sign: this keeps out "+-1", "inf" and "nan".
  if (digits.empty()) return {};
  const char first = digits.front();
  if (!(first >= '0' && first <= '9') && !(pointAllowed && first == '.')) return {};
  return text.front() == '+' ? digits : text;
}

}  // namespace number_text_detail

bool ParseDecimalNumber(std::string_view text, double& out) {
  text = number_text_detail::AfterPlus(text, true);
  if (text.empty()) return false;
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace durnax

/*
 * Splits one command-line argument into a long option's name and value.
 */
#include "platform/bytes/long_option.h"

namespace durnax {

LongOption SplitLongOption(std::string_view argument) {
  LongOption option;
  const auto equals = argument.find('=');
  // Only the first "=" splits, so "--a=b=c" gives name "--a" and value "b=c".
  if (argument.substr(0, 2) != "--" || equals == std::string_view::npos) {
    option.name = argument;
    return option;
  }
  option.name = argument.substr(0, equals);
  option.value = std::string(argument.substr(equals + 1));
  return option;
}

}  // namespace durnax

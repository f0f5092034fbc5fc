#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace durnax {

// A command-line argument as a long option: "--ui=term" gives the name "--ui" and the value
// "term" (empty after a bare "="); an argument without "=", or one not starting with "--",
// is all name and has no value of its own, so the option's value, if it takes one, is the
// next argument. The programs take both forms for every option with a value.
struct LongOption {
  std::string name;
  std::optional<std::string> value;
};
LongOption SplitLongOption(std::string_view argument);

}  // namespace durnax

// Build tool: turns the readable instrument panel of the example project into the variable
// file of a configuration, 42-byte records as the program saves them, one per variable
// number. Any malformed line stops the build.
//
//   make_example_cfv <instruments.txt> <DEFAULT.CFV>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "config/config_file_codec.h"
#include "config/configuration.h"
#include "platform/real6/decimal_text.h"
#include "platform/real6/number_text.h"

namespace {

using namespace durnax;

// Returns false so that a caller can write return Fail(...) on a single line.
bool Fail(const std::string& where, const std::string& why) {
  std::cerr << where << ": " << why << "\n";
  return false;
}

bool Parse(std::istream& in, const std::string& source, Configuration& c) {
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    const std::string where = source + ":" + std::to_string(lineNumber);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string number, name, kinds, min, max, step, extra;
    // A line needs exactly six words; the extra read succeeds only when a seventh word exists.
    if (!(words >> number >> name >> kinds >> min >> max >> step) || (words >> extra))
      return Fail(where, "expected number, name, instruments, minimum, maximum and step");
    int n = 0;
    // Variable 0 is refused, as is any number of kVariables or more.
    if (!ParseDecimalInteger(number, n) || n < 1 || n >= Configuration::kVariables)
      return Fail(where, "variable number not in 1..223");
    if (name.size() > 16) return Fail(where, "name longer than 16 characters");
    // Letters may come in any order and may repeat; a word read by >> is never empty.
    if (kinds.find_first_not_of("adbf") != std::string::npos)
      return Fail(where, "instruments are a, d and b, and f marks the fast list");
    VariableDef& v = c.variableDefs[n];
    // A name read by >> is never empty and is set only after every check, so a non-empty name here
    // means an earlier accepted line used this number.
    if (!v.name.empty()) return Fail(where, "variable " + number + " given twice");
    // A scale value that fails to parse stops the build, so leaving this variable partly filled
    // has no effect.
    if (!ParseDecimalReal(min, v.scaleMin) || !ParseDecimalReal(max, v.scaleMax) ||
        !ParseDecimalReal(step, v.scaleStep))
      return Fail(where, "scale values are decimal numbers");
    v.name = name;
    // Every variable from the file gets access level 2.
    v.accessLevel = 2;
    v.instrA = kinds.find('a') != std::string::npos;
    v.instrD = kinds.find('d') != std::string::npos;
    v.instrB = kinds.find('b') != std::string::npos;
    v.sendFast = kinds.find('f') != std::string::npos;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_example_cfv <instruments.txt> <DEFAULT.CFV>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  auto config = std::make_unique<Configuration>();
  // Initialisation runs before parsing, so each accepted line overwrites the initial entry of its
  // variable.
  InitConfiguration(*config);
  if (!Parse(in, argv[1], *config)) return 1;
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << VariableFileBytes(*config);
  // A failed open or a failed write both show in the stream state after the flush.
  if (!out.flush()) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}

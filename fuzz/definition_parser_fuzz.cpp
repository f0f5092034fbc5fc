// Arbitrary payloads through both definition parsers, as a converter could send them in a
// configuration upload. The first byte of an input chooses the table the definition text
// fills; the rest is the payload, given to the definition parser and then to the error
// text parser. The tables must keep their sizes and limits; the sanitizers watch every write.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/configuration.h"
#include "fuzz/fuzz_check.h"
#include "link/definition_parser.h"
#include "link/link_state.h"

namespace {

using namespace durnax;
using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static Configuration c;
  static LinkState l;
  InitConfiguration(c);
  l.definitionNumber = 0;
  l.definitionTable = static_cast<std::int16_t>(data[0] % 3);
  const std::string_view payload(reinterpret_cast<const char*>(data + 1), size - 1);
  ParseDefinitions(c, l, payload);
  Check(l.definitionNumber >= 0 && l.definitionNumber < Configuration::kParameters);
  ApplyFormatDefaults(c);
  ParseErrorDefinitions(c, payload);
  FindErrorCodeVariable(c);
  for (const FormatDef& f : c.formatDefs) {
    Check(std::isfinite(f.factor.toDouble()) && f.factor.toDouble() != 0.0);
    Check(f.unit.size() <= 8);
  }
  Check(c.errorCodeVariable >= 0 &&
        static_cast<std::size_t>(c.errorCodeVariable) < c.variableDefs.size());
  for (const std::string& e : c.errorTexts) Check(e.size() <= 16);
  for (const VariableDef& v : c.variableDefs) Check(v.name.size() <= 16);
  return 0;
}

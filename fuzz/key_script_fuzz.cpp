// Arbitrary key scripts through the script parser: a script either parses or is refused
// with a message naming its line. (Running scripts is the random-key test's part.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/frontend/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  durnax::KeyScript script;
  std::string error;
  if (!script.parse(source, error) && error.find("line") == std::string::npos) std::abort();
  return 0;
}

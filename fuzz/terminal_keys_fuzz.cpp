// Arbitrary bytes as a terminal might send them for keys. The decoder must consume what it
// says it consumed and no more, take every byte of a final read, and give the same keys
// whether the bytes come at once or in the pieces the first input byte chooses: a terminal's
// reads split sequences anywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/frontend/terminal/terminal_keys.h"

namespace {

using namespace durnax;
using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<KeyPair> whole;
  Check(DecodeTerminalKeys(bytes, true, whole) == bytes.size());

  std::vector<KeyPair> pieces;
  std::string pending;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    pending += bytes.substr(at, piece);
    const std::size_t used = DecodeTerminalKeys(pending, false, pieces);
    Check(used <= pending.size());
    pending.erase(0, used);
  }
  if (!pending.empty()) Check(DecodeTerminalKeys(pending, true, pieces) == pending.size());
  Check(pieces == whole);

  for (std::size_t at = 0; at < bytes.size();) {
    const DecodedKey k = DecodeTerminalKey(bytes.substr(at), true);
    Check(k.status != DecodedKey::Status::kIncomplete && k.length >= 1 &&
          k.length <= bytes.size() - at);
    at += k.length;
  }
  return 0;
}

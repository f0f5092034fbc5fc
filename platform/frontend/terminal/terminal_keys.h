#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace durnax {

// Decoding of what a terminal sends for keys (xterm and its relatives, tmux, rxvt, the Linux
// console) into the pairs a PC keyboard gives.
struct DecodedKey {
  enum class Status {
    kKey,         // `key` was pressed
    kIgnored,     // a complete sequence that is no key (a terminal report, an unknown key)
    kIncomplete,  // more bytes are needed to tell; nothing consumed
  };
  Status status = Status::kIgnored;
  KeyPair key;
  std::size_t length = 0;  // bytes consumed
};

// Decodes the first key of `bytes` (not empty). `final` says that no more bytes will follow
// soon: a sequence cut short is then taken as what its bytes so far mean, so a lone Esc is Esc
// and Esc followed by a letter is Alt+letter.
DecodedKey DecodeTerminalKey(std::string_view bytes, bool final);

// Decodes as many keys as `bytes` holds and returns how many bytes were consumed; the rest is
// an incomplete sequence (only when not `final`).
std::size_t DecodeTerminalKeys(std::string_view bytes, bool final, std::vector<KeyPair>& keys);

}  // namespace durnax

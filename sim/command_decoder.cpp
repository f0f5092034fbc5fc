#include "sim/command_decoder.h"

namespace durnax::sim {

int CommandArgumentCount(std::uint8_t code) {
  switch (code) {
    case 0xA5:
    case 0xE1:
    case 0xE5:
    case 0xE6:
    case 0xE8:
    case 0xFD:
      return 0;
    case 0xE2:
    case 0xE9:
    case 0xEB:
    case 0xED:
    case 0xEE:
      return 1;
    case 0xE4:
    case 0xFC:
      return 2;
    case 0xEA:
      return 3;
    case 0xE0:
    case 0xFE:
      return 4;
    default:
      return -1;
  }
}

std::optional<Command> CommandDecoder::feed(std::uint8_t byte, Micros time) {
  if (state_ != State::Idle && time - last_ > kCommandGap) state_ = State::Idle;
  last_ = time;
  switch (state_) {
    case State::Idle:
      if (byte == kEscape) state_ = State::Code;
      return std::nullopt;
    case State::Code: {
      const int n = CommandArgumentCount(byte);
      if (n < 0) {
        state_ = byte == kEscape ? State::Code : State::Idle;
        return std::nullopt;
      }
      current_ = Command{byte, {}};
      if (n == 0) {
        state_ = State::Idle;
        return current_;
      }
      remaining_ = n;
      state_ = State::Args;
      return std::nullopt;
    }
    case State::Args:
      current_.args.push_back(byte);
      if (--remaining_ > 0) return std::nullopt;
      state_ = State::Idle;
      return current_;
  }
  return std::nullopt;
}

}  // namespace durnax::sim

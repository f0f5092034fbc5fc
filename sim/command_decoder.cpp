/*
 * Turns the received byte stream into commands with a three-state machine (Idle, Code, Args). The
 * number of arguments for each code comes from a fixed table.
 */
#include "sim/command_decoder.h"

namespace durnax::sim {

int CommandArgumentCount(std::uint8_t code) {
  switch (code) {
    case command::kWake:
    case command::kErrorSequence:
    case command::kProgramEeprom:
    case command::kClearErrors:
    case command::kEepromStatus:
    case command::kReadAllParameters:
      return 0;
    case command::kQuery:
    case command::kTrace:
    case command::kReadEeprom:
    case command::kDefaults:
    case command::kStatistics:
      return 1;
    case command::kFastList:
    case command::kReadParameter:
      return 2;
    case command::kTraceSetting:
      return 3;
    case command::kReadMemory:
    case command::kWriteParameter:
      return 4;
    default:
      return -1;
  }
}

std::optional<Command> CommandDecoder::feed(std::uint8_t byte, Micros time) {
  // A stale partial command is dropped before this byte is judged, so a late byte counts as if the
  // decoder were Idle and only an escape starts over.
  if (state_ != State::Idle && time - last_ > kCommandGap) state_ = State::Idle;
  last_ = time;
  switch (state_) {
    case State::Idle:
      if (byte == command::kEscape) state_ = State::Code;
      return std::nullopt;
    case State::Code: {
      const int n = CommandArgumentCount(byte);
      if (n < 0) {
        // A second escape keeps waiting for the code: 1B 1B E6 still yields E6.
        state_ = byte == command::kEscape ? State::Code : State::Idle;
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
      // Arguments are taken as they come, so a 0x1B here never restarts a command.
      current_.args.push_back(byte);
      if (--remaining_ > 0) return std::nullopt;
      state_ = State::Idle;
      return current_;
  }
  return std::nullopt;
}

}  // namespace durnax::sim

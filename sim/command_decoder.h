#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pc/clock.h"
#include "protocol/commands.h"

namespace durnax::sim {

// A command string from the PC: 0x1B, the code, then the code's fixed number of argument
// bytes (any values, 0x1B included).
struct Command {
  std::uint8_t code = 0;
  std::vector<std::uint8_t> args;
  bool operator==(const Command&) const = default;
};

// Number of argument bytes that follow a command code; -1 for a code the converter does
// not know.
int CommandArgumentCount(std::uint8_t code);

// Assembles command strings from the bytes the converter receives. Bytes outside a command
// are ignored; an unknown code drops the command; a pause longer than kCommandGap inside a
// command drops the part received so far (the PC never pauses that long within one).
class CommandDecoder {
 public:
  static constexpr Micros kCommandGap = Millis(100);

  // The byte arrived at `time`; returns the command it completes.
  std::optional<Command> feed(std::uint8_t byte, Micros time);
  void reset() { state_ = State::Idle; }

 private:
  enum class State { Idle, Code, Args };
  State state_ = State::Idle;
  Command current_;
  int remaining_ = 0;
  Micros last_ = 0;
};

}  // namespace durnax::sim

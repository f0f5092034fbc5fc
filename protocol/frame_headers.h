#pragma once
#include <cstdint>

namespace durnax::header {

// What the converter sends: frames whose first byte (the header) has the ninth bit 0. The
// header tells the frame's kind, and with it the length of a short frame; every other header
// starts a long reply, which repeats the command's code (commands.h) and ends with a checksum.

// Variable frame: header = variable number 0..223, raw value low byte, high byte.
constexpr std::uint8_t kLastVariable = 223;
// Short status frame: header 232, value low byte, high byte (the reply to kEepromStatus).
constexpr std::uint8_t kStatus = 232;
// The last block of the fast trace recording, in place of kTrace's header.
constexpr std::uint8_t kTraceEnd = 234;
// Parameter frame: header 252 + bits 8 and 9 of the parameter number, number low byte,
// value low byte, high byte.
constexpr std::uint8_t kParameter = 252;

// Data bytes after the header of a short frame.
constexpr int kValueFrameBytes = 2;
constexpr int kParameterFrameBytes = 3;

}  // namespace durnax::header

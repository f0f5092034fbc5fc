#pragma once
#include <cstdint>
#include <vector>

#include "protocol/frame_headers.h"

namespace durnax::sim {

// One character the converter puts on the line: eight data bits and the ninth bit, which
// is 0 for the first byte of a frame (its header) and 1 for every data byte. `framingError`
// marks a character damaged on the line (a fault the simulator can inject).
struct WireChar {
  std::uint8_t byte = 0;
  bool ninthBit = true;
  bool framingError = false;
  bool operator==(const WireChar&) const = default;
};

using WireFrame = std::vector<WireChar>;

// The byte that makes the 8-bit sum of `bytes` and itself 0.
std::uint8_t ReplyChecksum(const std::vector<std::uint8_t>& bytes);

// Variable frame: header = variable number 0..223, raw value low byte, high byte.
void AppendVariableFrame(WireFrame& out, std::uint8_t number, std::uint16_t raw);
// Short status frame: header 232, value low byte, high byte.
void AppendStatusFrame(WireFrame& out, std::uint16_t value);
// Parameter frame: header 252 + (number >> 8), number low byte, value low byte, high byte.
// Pre: number <= 1023.
void AppendParameterFrame(WireFrame& out, std::uint16_t number, std::uint16_t value);
// Long frame: the header, the payload and a checksum over the payload. `checksumDelta` is
// added to the correct checksum (0 for a correct reply; the fault injector uses others).
void AppendLongFrame(WireFrame& out, std::uint8_t header, const std::vector<std::uint8_t>& payload,
                     std::uint8_t checksumDelta = 0);

// The two bytes a character takes on the TCP link: its line status (0x01 a data byte, 0x05 a
// header, 0x09 a framing error) and the byte.
std::uint8_t TcpLineStatus(const WireChar& c);

}  // namespace durnax::sim

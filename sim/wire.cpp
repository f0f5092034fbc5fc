/*
 * Builds the converter's replies as sequences of line characters, where each header goes out with
 * the ninth bit 0 and each data byte with it 1. It also supplies the reply checksum and the status
 * byte each character carries on the TCP link.
 */
#include "sim/wire.h"

namespace durnax::sim {

std::uint8_t ReplyChecksum(const std::vector<std::uint8_t>& bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  // An example: bytes 0x10 and 0x20 sum to 0x30, giving 0xD0, and 0x30 + 0xD0 wraps to 0. An empty
  // vector gives 0, because 0x100 is cast to 8 bits.
  return static_cast<std::uint8_t>(0x100 - sum);
}

namespace {

void Header(WireFrame& out, std::uint8_t h) {
  out.push_back({h, false, false});
}
void Data(WireFrame& out, std::uint8_t b) {
  out.push_back({b, true, false});
}

}  // namespace

void AppendVariableFrame(WireFrame& out, std::uint8_t number, std::uint16_t raw) {
  Header(out, number);
  Data(out, static_cast<std::uint8_t>(raw));
  Data(out, static_cast<std::uint8_t>(raw >> 8));
}

void AppendStatusFrame(WireFrame& out, std::uint16_t value) {
  Header(out, header::kStatus);
  Data(out, static_cast<std::uint8_t>(value));
  Data(out, static_cast<std::uint8_t>(value >> 8));
}

void AppendParameterFrame(WireFrame& out, std::uint16_t number, std::uint16_t value) {
  // Bits 8 and 9 of the number are added to the header and higher bits are dropped. Number 0x2A5
  // gives the header kParameter + 2 and the data byte 0xA5.
  Header(out, static_cast<std::uint8_t>(header::kParameter + ((number >> 8) & 3)));
  Data(out, static_cast<std::uint8_t>(number));
  Data(out, static_cast<std::uint8_t>(value));
  Data(out, static_cast<std::uint8_t>(value >> 8));
}

void AppendLongFrame(WireFrame& out, std::uint8_t h, const std::vector<std::uint8_t>& payload,
                     std::uint8_t checksumDelta) {
  Header(out, h);
  for (std::uint8_t b : payload) Data(out, b);
  // The sum wraps modulo 256, so any delta other than 0 yields a checksum the receiver rejects.
  Data(out, static_cast<std::uint8_t>(ReplyChecksum(payload) + checksumDelta));
}

std::uint8_t TcpLineStatus(const WireChar& c) {
  // A framing error takes precedence over the ninth bit.
  if (c.framingError) return 0x09;
  return c.ninthBit ? 0x01 : 0x05;
}

}  // namespace durnax::sim

#include "platform/pc/serial_backend.h"

#include <cstdlib>

namespace durnax {

Micros CharacterTime(const LineSettings& s) {
  const std::uint32_t baud = s.baud == 0 ? 1 : s.baud;
  const std::int64_t bits = 1 + s.dataBits + (s.parity == Parity::None ? 0 : 1) + s.stopBits;
  return (bits * kMicrosPerSecond + baud / 2) / baud;
}

std::uint8_t GarbledByte(std::uint8_t byte, std::uint32_t senderBaud, std::uint32_t receiverBaud) {
  std::uint32_t h = byte * 2654435761u ^ senderBaud * 40503u ^ receiverBaud;
  h ^= h >> 13;
  return static_cast<std::uint8_t>(h * 0x9E3779B1u >> 24);
}

bool BaudRatesAgree(std::uint32_t a, std::uint32_t b) {
  // A UART samples in the middle of each bit; beyond a few per cent the stop bit is missed.
  return std::llabs(static_cast<long long>(a) - static_cast<long long>(b)) * 100 <=
         3LL * static_cast<long long>(b);
}

std::uint8_t ReceivedStatus(const LineSettings& s, std::uint32_t senderBaud, std::uint8_t byte,
                            bool ninthBit) {
  using namespace line_status;
  if (!BaudRatesAgree(senderBaud, s.baud)) {
    switch (GarbledByte(byte, senderBaud, s.baud) & 3) {
      case 0:
        return kDataReady;
      case 1:
        return kDataReady | kFramingError | kParityError;
      default:
        return kDataReady | kFramingError;
    }
  }
  // The sender's bits after the start bit: 8 data bits, the ninth bit, the stop bit, then
  // the idle line. The receiver takes its own data bits, its parity bit and its stop bit.
  auto bit = [&](int i) -> int {
    if (i < 8) return (byte >> i) & 1;
    if (i == 8) return ninthBit ? 1 : 0;
    return 1;
  };
  const int dataBits = s.dataBits < 5 ? 5 : (s.dataBits > 8 ? 8 : s.dataBits);
  int pos = dataBits;
  std::uint8_t status = kDataReady;
  if (s.parity != Parity::None) {
    int ones = 0;
    for (int i = 0; i < dataBits; ++i) ones += bit(i);
    const int p = bit(pos++);
    bool ok = true;
    switch (s.parity) {
      case Parity::Mark:
        ok = p == 1;
        break;
      case Parity::Space:
        ok = p == 0;
        break;
      case Parity::Even:
        ok = ((ones + p) & 1) == 0;
        break;
      case Parity::Odd:
        ok = ((ones + p) & 1) == 1;
        break;
      case Parity::None:
        break;
    }
    if (!ok) status |= kParityError;
  }
  if (bit(pos) == 0) status |= kFramingError;
  return status;
}

}  // namespace durnax

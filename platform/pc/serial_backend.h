#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/clock.h"

namespace durnax {

// Line status bits of the UART that travel with every received character.
namespace line_status {
constexpr std::uint8_t kDataReady = 0x01;
constexpr std::uint8_t kOverrun = 0x02;
constexpr std::uint8_t kParityError = 0x04;
constexpr std::uint8_t kFramingError = 0x08;
constexpr std::uint8_t kBreak = 0x10;
constexpr std::uint8_t kErrorBits = 0x1E;
}  // namespace line_status

enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };

// The character format of a line as the UART's divisor latch and line control register
// set it.
struct LineSettings {
  std::uint32_t baud = 9600;
  std::uint8_t dataBits = 8;
  std::uint8_t stopBits = 1;
  Parity parity = Parity::Mark;
  bool operator==(const LineSettings&) const = default;
};

// Time one character takes on the line: start bit, data bits, parity bit, stop bits. The
// link's usual 8 data bits, mark parity and 1 stop bit make the 11 bit times of a nine-bit
// character.
Micros CharacterTime(const LineSettings& settings);

// A received character: the byte with the status bits that came with it and the moment
// its stop bit ended.
struct LineChar {
  Micros time = 0;
  std::uint8_t status = line_status::kDataReady;
  std::uint8_t byte = 0;
};

// What a receiver set up with `settings` reports for a character sent with eight data bits
// and the given ninth bit at `senderBaud`: data ready with a parity error when the ninth
// bit does not fit the receiver's parity, a framing error when the ninth bit is taken as
// the stop bit and is 0, or when the baud rates disagree (the byte then is garbage).
std::uint8_t ReceivedStatus(const LineSettings& settings, std::uint32_t senderBaud,
                            std::uint8_t byte, bool ninthBit);
// Whether a receiver at `receiverBaud` reads characters sent at `senderBaud` (within 3 %).
bool BaudRatesAgree(std::uint32_t senderBaud, std::uint32_t receiverBaud);
// A byte as a receiver at the wrong baud rate sees it: a deterministic scramble.
std::uint8_t GarbledByte(std::uint8_t byte, std::uint32_t senderBaud, std::uint32_t receiverBaud);

// One end of the converter link as the UART sees it: a host serial device, a TCP peer or
// the in-process converter simulator.
//
// Characters sent by the PC carry the ninth bit 1 (mark parity) on every line. Received
// characters come with their line status: 0x01 for a data byte, 0x05 for a byte whose
// ninth bit was 0 (a frame header), 0x08/0x09 framing errors, 0x10/0x11 breaks.
class SerialBackend {
 public:
  virtual ~SerialBackend() = default;

  // The UART's character format changed. False when the line cannot take it; lastError()
  // says why.
  virtual bool configure(const LineSettings& settings) = 0;
  // A byte left the UART's shift register at `time` (the start of its start bit).
  virtual void send(std::uint8_t byte, Micros time) = 0;
  // Appends the characters that have arrived up to `now`, in order.
  virtual void poll(Micros now, std::vector<LineChar>& out) = 0;
  // When the next character is known to arrive (simulated lines); kNeverArrives when the
  // backend cannot know (real lines: they are found by poll).
  virtual Micros nextArrival() const { return kNeverArrives; }
  // A descriptor that becomes readable when characters arrive, for the machine's idle
  // sleep; -1 when there is none.
  virtual int inputFd() const { return -1; }
  // Short description for the user ("/dev/ttyUSB0", "tcp:127.0.0.1:5000", "simulator").
  virtual std::string name() const = 0;
  // Why the last operation failed; empty when it did not.
  virtual std::string lastError() const { return error_; }
  // A message about the line that the user should see once (a lost connection, an adapter
  // that cannot carry the ninth bit). Returns it and clears it; empty when there is none.
  std::string takeNotice() {
    std::string n;
    n.swap(notice_);
    return n;
  }

  static constexpr Micros kNeverArrives = 0x7FFFFFFFFFFFFFFFLL;

 protected:
  void setError(std::string text) { error_ = std::move(text); }
  void setNotice(std::string text) { notice_ = std::move(text); }

 private:
  std::string error_;
  std::string notice_;
};

}  // namespace durnax

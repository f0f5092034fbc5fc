#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/serial_backend.h"
#include "platform/serial/host_serial_line_guard.h"
#include "platform/serial/host_serial_mark_decoder.h"
#include "platform/serial/line_arrival.h"

namespace durnax {

// A host serial device (/dev/ttyS0, /dev/ttyUSB0, ...) in raw mode with the UART's character
// format; mark parity through CMSPAR. Received bytes are read with PARMRK and INPCK so that a
// byte whose ninth bit was 0 arrives marked (status 0x05); the kernel's error counters
// (TIOCGICOUNT), where the driver keeps them, tell framing errors (0x09) and breaks (0x11)
// from those marks. Low latency is asked for where the driver offers it (ASYNC_LOW_LATENCY,
// the FTDI latency timer at 1 ms). The device's own settings come back when it is closed,
// also when the program dies of a crash signal.
class TermiosSerialBackend : public SerialBackend {
 public:
  // Opens the device for exclusive use. Null with a reason (missing, busy, no permission
  // with the hint about the dialout group, not a serial device).
  static std::unique_ptr<TermiosSerialBackend> open(const std::string& path, std::string& error);
  ~TermiosSerialBackend() override;

  // False when the device refuses the settings; a device that cannot do mark or space parity
  // also leaves a notice, since frame headers cannot be recognised through it.
  bool configure(const LineSettings& settings) override;
  void send(std::uint8_t byte, Micros time) override;
  void poll(Micros now, std::vector<LineChar>& out) override;
  int inputFd() const override { return fd_; }
  std::string name() const override { return path_; }

  // The converter's side on a bench: a byte with the given ninth bit, sent with space parity
  // for 0 and mark parity for 1 (the parity is switched after the output has drained).
  bool sendWithNinthBit(std::uint8_t byte, bool ninthBit);
  // True when the device took mark parity as asked.
  bool markParityWorks() const { return markParityOk_; }

 private:
  TermiosSerialBackend(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool apply(const LineSettings& settings, bool drainFirst);
  void lowerLatency();

  std::string path_;
  int fd_ = -1;
  LineSettings settings_{};
  bool markParityOk_ = true;
  bool currentNinth_ = true;
  ParmrkDecoder decoder_;
  NinthBitMonitor monitor_;
  bool haveCounters_ = false;
  int frameCount_ = 0, breakCount_ = 0, overrunCount_ = 0;
  std::vector<MarkedByte> scratch_;
  LineArrivalClock arrivals_;
  std::unique_ptr<SerialLineGuard> guard_;
};

// The baud rate constant of termios for a rate, 0 when there is none.
unsigned TermiosSpeed(std::uint32_t baud);

}  // namespace durnax

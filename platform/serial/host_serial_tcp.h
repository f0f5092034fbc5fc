#pragma once
#include <string>
#include <vector>

#include "platform/pc/serial_backend.h"
#include "platform/serial/line_arrival.h"
#include "platform/serial/tcp_stream.h"

namespace durnax {

// The converter link over TCP ("tcp:HOST:PORT"): the converter side sends every character as
// two bytes [line status, byte] (0x01 data, 0x05 header, 0x09 framing error, 0x11 break); the
// tool sends every byte as itself. The connection is made in the background and made again
// after it was lost, at most once a second; while it is down the line is silent. A lost or
// refused connection is reported once through takeNotice(). A peer may write many characters
// at once: they arrive at the line's rate all the same.
class TcpSerialBackend : public SerialBackend {
 public:
  TcpSerialBackend(std::string host, std::uint16_t port);

  bool configure(const LineSettings& settings) override;
  void send(std::uint8_t byte, Micros time) override;
  void poll(Micros now, std::vector<LineChar>& out) override;
  int inputFd() const override { return stream_.connected() ? stream_.fd() : -1; }
  std::string name() const override;

  static constexpr Micros kReconnectInterval = kMicrosPerSecond;

 private:
  void maintain(Micros now);
  // "HOST:PORT", as the user wrote it.
  std::string address() const;
  // The first problem since the line was last up, for lastError() and as the notice.
  void reportOnce(const std::string& text);

  std::string host_;
  std::uint16_t port_;
  mutable TcpStream stream_;
  Micros lastAttempt_ = -kReconnectInterval;
  bool wasConnected_ = false;
  bool reported_ = false;
  std::vector<std::uint8_t> pending_;
  LineArrivalClock arrivals_;
};

}  // namespace durnax

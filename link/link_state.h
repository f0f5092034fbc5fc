#pragma once
#include <cstdint>
#include <string>

namespace durnax {

// State of the converter link: the port the settings chose and the receive-side counters
// that the rest of the program reads.
struct LinkState {
  // The settings file chooses the port and its speed; the port is opened with them.
  std::string comPortName = "COM1";
  std::uint16_t baudRate = 9600;
  // What each port name means on this host: a serial device path or "tcp:HOST:PORT".
  std::string com1Device = "/dev/ttyS0";
  std::string com2Device = "/dev/ttyS1";

  std::uint16_t rxInterruptCount = 0;
  std::int16_t lineErrorCount = 0;
};

// The host device of the chosen port: COM2's for "COM2", COM1's for every other name.
inline const std::string& PortDevice(const LinkState& link) {
  return link.comPortName == "COM2" ? link.com2Device : link.com1Device;
}

}  // namespace durnax

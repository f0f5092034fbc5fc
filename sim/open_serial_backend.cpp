/*
 * Chooses a serial backend from the prefix of the line name: "sim" or "sim:" gives the in-process
 * simulator, "tcp:" gives a TCP peer, and anything else is a device path. CheckLineName runs the
 * same parsing without opening anything, so both functions accept the same names.
 */
#include "sim/open_serial_backend.h"

#include "platform/pc/machine.h"
#include "platform/serial/host_serial_tcp.h"
#include "platform/serial/host_serial_termios.h"
#include "platform/serial/tcp_stream.h"
#include "sim/simulator_backend.h"

namespace durnax {
namespace {

bool IsSimulatorLine(const std::string& lineName) {
  // rfind at position 0 is a prefix test; "simulator" is not a simulator line.
  return lineName == "sim" || lineName.rfind("sim:", 0) == 0;
}

bool IsTcpLine(const std::string& lineName) {
  return lineName.rfind("tcp:", 0) == 0;
}

bool ParseTcpLine(const std::string& lineName, std::string& host, std::uint16_t& port,
                  std::string& error) {
  // substr(4) drops "tcp:"; an empty host is rejected even when a port parses.
  if (SplitHostPort(lineName.substr(4), host, port) && !host.empty()) return true;
  error = "Bad TCP line \"" + lineName + "\": expected tcp:HOST:PORT";
  return false;
}

}  // namespace

bool CheckLineName(const std::string& lineName, std::string& error) {
  if (IsSimulatorLine(lineName)) {
    sim::SimOptions options;
    // "sim" and a bare "sim:" need no parsing; otherwise the options are parsed into a throwaway
    // copy only to check them.
    return lineName.size() <= 4 || sim::ParseSimOptionList(options, lineName.substr(4), error);
  }
  if (IsTcpLine(lineName)) {
    std::string host;
    std::uint16_t port = 0;
    return ParseTcpLine(lineName, host, port, error);
  }
  if (lineName.empty()) {
    error = "No serial device given";
    return false;
  }
  // Any other non-empty name passes, including "none"; whether the device exists is only found out
  // when it is opened.
  return true;
}

bool IsRealTimeLine(const std::string& lineName) {
  // TCP lines count as real time; "none" and simulator lines do not.
  return lineName != "none" && !IsSimulatorLine(lineName);
}

std::unique_ptr<SerialBackend> OpenSerialBackend(const std::string& lineName, Machine& machine,
                                                 std::string& error,
                                                 const sim::SimOptions& simDefaults) {
  if (IsSimulatorLine(lineName)) {
    sim::SimOptions options = simDefaults;
    if (lineName.size() > 4 && !sim::ParseSimOptionList(options, lineName.substr(4), error))
      return nullptr;
    // The simulator starts at the machine clock's current time, so its drive cycle begins when the
    // line is opened.
    return sim::CreateSimulatorBackend(options, machine.clock.now(), error);
  }
  if (IsTcpLine(lineName)) {
    std::string host;
    std::uint16_t port = 0;
    if (!ParseTcpLine(lineName, host, port, error)) return nullptr;
    return std::make_unique<TcpSerialBackend>(host, port);
  }
  if (lineName.empty()) {
    error = "No serial device given";
    return nullptr;
  }
  return TermiosSerialBackend::open(lineName, error);
}

}  // namespace durnax

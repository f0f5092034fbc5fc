#include "sim/open_serial_backend.h"

#include "platform/machine.h"
#include "platform/serial_tcp.h"
#include "platform/serial_termios.h"
#include "platform/tcp_stream.h"
#include "sim/simulator_backend.h"

namespace durnax {

std::unique_ptr<SerialBackend> OpenSerialBackend(const std::string& lineName, Machine& machine,
                                                 std::string& error,
                                                 const sim::SimOptions& simDefaults) {
  if (lineName == "sim" || lineName.rfind("sim:", 0) == 0) {
    sim::SimOptions options = simDefaults;
    if (lineName.size() > 4 && !sim::ParseSimOptionList(options, lineName.substr(4), error))
      return nullptr;
    return sim::CreateSimulatorBackend(options, machine.clock.now(), error);
  }
  if (lineName.rfind("tcp:", 0) == 0) {
    std::string host;
    std::uint16_t port = 0;
    if (!SplitHostPort(lineName.substr(4), host, port)) {
      error = "Bad TCP line \"" + lineName + "\": expected tcp:HOST:PORT";
      return nullptr;
    }
    return std::make_unique<TcpSerialBackend>(host, port);
  }
  if (lineName.empty()) {
    error = "No serial device given";
    return nullptr;
  }
  return TermiosSerialBackend::open(lineName, error);
}

}  // namespace durnax

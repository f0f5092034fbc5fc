#pragma once
#include <memory>
#include <string>

#include "platform/pc/serial_backend.h"
#include "platform/serial/line_arrival.h"
#include "sim/converter_line.h"

namespace durnax::sim {

// The simulated converter as the line behind the program's UART, on the machine's clock
// (virtual or real). What the UART receives depends on its own settings as on a real line:
// a wrong baud rate gives garbage with framing errors, parity other than mark turns the
// header marks into something else. With the option whole-frames the converter writes each
// frame at once and the program reads it as from a host line, in batches, not knowing when
// the next character comes.
class SimulatorBackend : public SerialBackend {
 public:
  SimulatorBackend(ConverterDescription description, const SimOptions& options, Micros start);

  bool configure(const LineSettings& settings) override;
  void send(std::uint8_t byte, Micros time) override;
  void poll(Micros now, std::vector<LineChar>& out) override;
  Micros nextArrival() const override;
  std::string name() const override { return "simulator"; }

  ConverterLine& line() { return *line_; }
  Converter& converter() { return line_->converter(); }

 private:
  std::unique_ptr<ConverterLine> line_;
  std::uint32_t baud_;
  bool wholeFrames_;
  LineArrivalClock arrivals_;
  LineSettings uart_{};
  std::vector<TimedChar> scratch_;
};

// Loads the description named by the options (the shipped one by default) and starts the
// converter at `start`. Null with a reason when the description cannot be read.
std::unique_ptr<SimulatorBackend> CreateSimulatorBackend(const SimOptions& options, Micros start,
                                                         std::string& error);

}  // namespace durnax::sim

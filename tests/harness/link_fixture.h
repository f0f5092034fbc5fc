#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/durnax.h"
#include "platform/pc/serial_backend.h"
#include "sim/simulator_backend.h"
#include "tests/harness/ui_fixture.h"

namespace durnax::testing {

// A line whose converter side the test writes: `respond` sees each complete command (its
// length taken from currentCommand) with the time its last byte left, and returns the
// characters to put on the line. `stream`, when set, adds a variable frame every 3
// character times from `streamFrom` for as long as `streamUntil` has not passed.
class ScriptedLine : public SerialBackend {
 public:
  explicit ScriptedLine(const std::string& currentCommand) : command_(currentCommand) {}

  std::function<std::vector<LineChar>(const std::string&, Micros)> respond;
  Micros streamFrom = 0;
  Micros streamUntil = -1;
  std::vector<std::string> commands;

  bool configure(const LineSettings& s) override {
    settings_ = s;
    return true;
  }
  void send(std::uint8_t byte, Micros time) override;
  void poll(Micros now, std::vector<LineChar>& out) override;
  Micros nextArrival() const override;
  std::string name() const override { return "scripted"; }

  // The characters of a long reply: header, payload, checksum making the sum 0.
  static std::vector<LineChar> LongReply(Micros from, std::uint8_t header,
                                         const std::vector<std::uint8_t>& payload,
                                         std::uint8_t checksumDelta = 0);
  static constexpr Micros kChar = 1146;  // 11 bits at 9600 bit/s

 private:
  const std::string& command_;
  std::string received_;
  void add(const LineChar& c);
  std::deque<LineChar> pending_;  // in time order
  Micros nextStream_ = 0;
  LineSettings settings_{};
};

// A started-up program (no main loop) with its serial port open on `line` and, unless told
// otherwise, the 1 kHz timer running.
class LinkFixture {
 public:
  explicit LinkFixture(const std::string& line = "sim", bool timer = true);
  // The port on a scripted line instead.
  explicit LinkFixture(std::function<void(ScriptedLine&)> setUp, bool timer = true);
  ~LinkFixture();

  Durnax& d() { return ui.d(); }
  Machine& machine() { return ui.machine(); }
  sim::SimulatorBackend& sim();
  ScriptedLine& line();
  void run(Micros duration) { machine().waitUntil(machine().clock.now() + duration); }

  UiFixture ui;

 private:
  void open(bool timer);
};

}  // namespace durnax::testing

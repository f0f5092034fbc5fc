// Costs of the converter link: the receive handler per character, the CPU an idle program
// spends while the simulator streams in real time, and a full configuration upload.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/durnax.h"
#include "app/program.h"
#include "bench/process_cpu.h"
#include "link/config_upload.h"
#include "link/receive_interrupt.h"
#include "link/uart_driver.h"
#include "platform/pc/machine.h"
#include "platform/pc/pc_uart.h"
#include "tests/harness/temp_dir.h"
#include "trace/pc_timer.h"

namespace {

using namespace durnax;

using bench::ProcessCpuSeconds;

// Never types; stops the program at a set time.
class Watcher : public InputScript {
 public:
  Micros stopAt = -1;
  void onInputWait(Machine& m) override {
    if (stopAt >= 0 && m.clock.now() >= stopAt) m.halt(0);
  }
};

// What the converter sends while nothing is asked: variable frames of a header and two data
// bytes, now and then a long reply.
std::vector<LineChar> TypicalStream() {
  std::vector<LineChar> s;
  for (int frame = 0; frame < 4000; ++frame) {
    if (frame % 500 == 499) {
      s.push_back({0, 0x05, 0xE2});
      for (int i = 0; i < 300; ++i) s.push_back({0, 0x01, static_cast<std::uint8_t>(i * 7)});
      continue;
    }
    s.push_back({0, 0x05, static_cast<std::uint8_t>(frame % 64)});
    s.push_back({0, 0x01, static_cast<std::uint8_t>(frame)});
    s.push_back({0, 0x01, static_cast<std::uint8_t>(frame >> 8)});
  }
  return s;
}

void BM_ReceiveHandlerCharacters(benchmark::State& state) {
  MachineOptions mo;
  mo.clockMode = Clock::Mode::Virtual;
  Machine machine(mo);
  Watcher watcher;
  machine.setScript(&watcher);
  Durnax d(machine, {});
  StartUpUnits(d);
  d.config.CaptureFlag = true;
  const std::vector<LineChar> stream = TypicalStream();
  for (auto _ : state) {
    for (const LineChar& c : stream) ReceiveCharacter(d, c.status, c.byte);
    benchmark::DoNotOptimize(d.link.rxInterruptCount);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveHandlerCharacters);

// Sets the divisor latch for `baud` the way a DOS program reprograms a running UART.
void SetLineRate(Durnax& d, std::uint32_t baud) {
  Uart& uart = *d.link.uart;
  const std::uint16_t base = d.link.portBase;
  const std::uint8_t lcr = uart.inb(base + uart_ports::kLineControl);
  const std::uint32_t divisor = 115200 / baud;
  uart.outb(base + uart_ports::kLineControl, lcr | uart_ports::kLcrDlab);
  uart.outb(base + uart_ports::kData, static_cast<std::uint8_t>(divisor & 0xFF));
  uart.outb(base + uart_ports::kInterruptEnable, static_cast<std::uint8_t>(divisor >> 8));
  uart.outb(base + uart_ports::kLineControl, lcr);
}

// Waits at the main menu; once the link is up and the configuration read, measures for two
// seconds of real time.
class MenuWatcher : public InputScript {
 public:
  Durnax* d = nullptr;
  std::uint32_t baud = 9600;
  bool rateSet = false;
  Micros measureFrom = -1;
  double cpuFrom = 0;
  std::uint16_t rxFrom = 0;
  double cpuPercent = 0, charsPerSecond = 0;
  int lineErrors = 0;

  void onInputWait(Machine& m) override {
    // Whatever happens, a run ends.
    if (m.clock.now() > Millis(20000)) m.halt(1);
    if (d->ui.startingUp) return;
    if (!rateSet) {
      if (baud != 9600) SetLineRate(*d, baud);
      rateSet = true;
    }
    // The link first comes up: the version is read and with it the whole configuration.
    if (d->config.resyncPending || d->config.linkSilent) return;
    if (measureFrom < 0) {
      measureFrom = m.clock.now();
      cpuFrom = ProcessCpuSeconds();
      rxFrom = d->link.rxInterruptCount;
      return;
    }
    const Micros elapsed = m.clock.now() - measureFrom;
    if (elapsed < Millis(2000)) return;
    const double seconds = static_cast<double>(elapsed) / kMicrosPerSecond;
    cpuPercent = 100.0 * (ProcessCpuSeconds() - cpuFrom) / seconds;
    charsPerSecond = static_cast<std::uint16_t>(d->link.rxInterruptCount - rxFrom) / seconds;
    lineErrors = d->link.lineErrorCount;
    m.halt(0);
  }
};

// CPU per second of real time while the in-process simulator streams at the line rate and
// the main menu waits for a key. The received-character rate shows the stream was there
// (it wraps at 65536 characters, which two seconds at 115200 bit/s stay below).
void BM_StreamingIdleCpu(benchmark::State& state) {
  const auto baud = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    durnax::testing::TempDir project("bench");
    MachineOptions mo;
    mo.clockMode = Clock::Mode::Real;
    mo.currentDirectory = project.path().string();
    mo.dataDirectories = {DURNAX_DATA_DIR, DURNAX_GENERATED_DATA_DIR};
    Machine machine(mo);
    MenuWatcher watcher;
    watcher.baud = baud;
    machine.setScript(&watcher);
    Durnax d(machine, {"DEFAULT"});
    watcher.d = &d;
    d.link.linkOverride = "sim:baud=" + std::to_string(baud);
    RunProgram(d);
    state.counters["cpu_percent_of_one_core"] = watcher.cpuPercent;
    state.counters["chars_per_second"] = watcher.charsPerSecond;
    state.counters["line_errors"] = watcher.lineErrors;
  }
}
BENCHMARK(BM_StreamingIdleCpu)
    ->Arg(9600)
    ->Arg(115200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A full "Read Converter Configuration" against the simulator at 9600 bit/s, on the virtual
// clock (the time the upload takes on the line, computed as fast as the CPU allows) and in
// real time.
void BM_ConfigurationUpload(benchmark::State& state) {
  const bool virtualTime = state.range(0) == 0;
  for (auto _ : state) {
    MachineOptions mo;
    mo.clockMode = virtualTime ? Clock::Mode::Virtual : Clock::Mode::Real;
    Machine machine(mo);
    Watcher watcher;
    machine.setScript(&watcher);
    Durnax d(machine, {});
    StartUpUnits(d);
    d.link.linkOverride = "sim";
    UartOpen(d, "COM1", 9600);
    TimerInstall(d, kFastTickDivisor);
    machine.waitUntil(machine.clock.now() + Millis(200));
    const Micros t0 = machine.clock.now();
    const auto wall0 = std::chrono::steady_clock::now();
    ReadConfiguration(d);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.counters["clock_seconds"] =
        static_cast<double>(machine.clock.now() - t0) / kMicrosPerSecond;
    state.counters["wall_seconds"] = wall;
    state.counters["variables"] = d.config.variableOrder.size();
    TimerRemove(d);
    UartClose(d);
  }
}
BENCHMARK(BM_ConfigurationUpload)
    ->ArgName("real_time")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

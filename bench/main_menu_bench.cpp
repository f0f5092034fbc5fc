// Costs of the main menu: one open-and-close cycle, and the CPU the program uses while it
// waits at the menu in real time.
#include <benchmark/benchmark.h>
#include <time.h>

#include "app/durnax.h"
#include "app/main_menu.h"
#include "app/program.h"
#include "bench/process_cpu.h"
#include "platform/pc/machine.h"
#include "ui/menu.h"
#include "ui/windows.h"

namespace {

using namespace durnax;

// Presses Enter whenever the menu waits; ends the run after a set time of waiting.
class Typist : public InputScript {
 public:
  Micros stopAt = -1;
  bool pressEnter = true;
  void onInputWait(Machine& m) override {
    if (stopAt >= 0 && m.clock.now() >= stopAt) m.halt(0);
    if (pressEnter) m.keyboard.push(KeyPair{13, 0x1C});
  }
};

using bench::ProcessCpuSeconds;

void BM_MainMenuOpenAndClose(benchmark::State& state) {
  MachineOptions mo;
  mo.clockMode = Clock::Mode::Virtual;
  Machine machine(mo);
  Typist typist;
  machine.setScript(&typist);
  Durnax d(machine, {});
  StartUpUnits(d);
  d.ui.startingUp = false;
  for (auto _ : state) {
    ShowMainMenu(d);
    CloseWindow(d);
  }
}
BENCHMARK(BM_MainMenuOpenAndClose);

// CPU time per second of real time while the main menu waits for a key.
void BM_MainMenuIdleCpu(benchmark::State& state) {
  for (auto _ : state) {
    MachineOptions mo;
    mo.clockMode = Clock::Mode::Real;
    Machine machine(mo);
    Typist typist;
    typist.pressEnter = false;
    machine.setScript(&typist);
    Durnax d(machine, {});
    typist.stopAt = machine.clock.now() + Millis(2000);
    double cpu0 = ProcessCpuSeconds();
    Micros t0 = machine.clock.now();
    RunProgram(d);
    double cpu = ProcessCpuSeconds() - cpu0;
    double wall = static_cast<double>(machine.clock.now() - t0) / kMicrosPerSecond;
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
  }
}
BENCHMARK(BM_MainMenuIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

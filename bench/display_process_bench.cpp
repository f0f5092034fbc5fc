// CPU the built durnax costs while the in-process simulator streams its variables at
// 115200 bit/s: at the main menu, and with the instrument display open on the example
// project's full panel, whose values move all the time. Each figure is the process's user
// and system time from /proc over 20 s of wall time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/process_cpu_sampler.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace durnax::bench;
using namespace std::chrono_literals;

constexpr auto kMeasured = 20s;

void BM_DisplayProcessCpu(benchmark::State& state) {
  const bool display = state.range(0) != 0;
  for (auto _ : state) {
    durnax::testing::TempDir dir("display-cpu");
    fs::copy_file(fs::path(DURNAX_GENERATED_DATA_DIR) / "examples/DEFAULT.CFV",
                  dir.path() / "DEFAULT.CFV");
    std::ofstream(dir.path() / "DURNAX.INI") << "BAUDRATE 115200\n";
    std::string script = "wait-text \"Main Menu\" 20s\n";
    script += "wait-text \"SW: <" + SimulatorVersion() + ">\" 90s\n";
    if (display) script += "key 4\n";
    script += "wait 3s\ndump ready.txt\nwait 600s\n";
    std::ofstream(dir.path() / "display.txt") << script;
    ChildProcess tool({(fs::path(DURNAX_BINARY)).string(), "--headless", "--link",
                       "sim:baud=115200", "--script", "display.txt", "DEFAULT"},
                      dir.path());
    if (!AwaitFile(dir.path() / "ready.txt", 120s)) {
      state.SkipWithError("durnax did not get ready");
      return;
    }
    state.counters["durnax_cpu_percent"] = tool.cpuPercentOver(kMeasured);
  }
}
BENCHMARK(BM_DisplayProcessCpu)
    ->ArgName("menu0_display1")
    ->DenseRange(0, 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

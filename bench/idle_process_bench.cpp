// CPU the programs cost while nothing happens, measured as a user runs them: the built
// durnax waits at the main menu (headless, with a key script) with no link, with the
// in-process simulator and with convsim over TCP on loopback; convsim also alone, waiting for
// a client. Each figure is the process's user and system time from /proc over 20 s of wall
// time. DURNAX_BENCH_BINARIES names another directory holding durnax and convsim (to
// measure an older build).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "bench/process_cpu_sampler.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace durnax::bench;
using namespace std::chrono_literals;

constexpr auto kMeasured = 20s;

fs::path BinaryDirectory() {
  if (const char* dir = std::getenv("DURNAX_BENCH_BINARIES")) return dir;
  return fs::path(DURNAX_BINARY).parent_path();
}

enum Case { kNoLink, kInProcessSimulator, kConvsimOverTcp, kConvsimAlone };

void BM_IdleProcessCpu(benchmark::State& state) {
  const auto which = static_cast<Case>(state.range(0));
  for (auto _ : state) {
    durnax::testing::TempDir toolDir("idle-tool"), simDir("idle-sim");
    std::unique_ptr<ChildProcess> sim;
    std::string link = "none";
    if (which == kConvsimOverTcp || which == kConvsimAlone) {
      const std::uint16_t port = StartConvsim(sim, BinaryDirectory(), simDir.path());
      if (port == 0) {
        state.SkipWithError("convsim did not start");
        return;
      }
      link = "tcp:127.0.0.1:" + std::to_string(port);
    } else if (which == kInProcessSimulator) {
      link = "sim";
    }
    if (which == kConvsimAlone) {
      std::this_thread::sleep_for(2s);
      state.counters["convsim_cpu_percent"] = sim->cpuPercentOver(kMeasured);
      continue;
    }
    // Ready once the link is up and the configuration read (or at once without a link).
    std::string script = "wait-text \"Main Menu\" 20s\n";
    if (which != kNoLink) script += "wait-text \"SW: <" + SimulatorVersion() + ">\" 90s\n";
    script += "wait 3s\ndump ready.txt\nwait 600s\n";
    std::ofstream(toolDir / "idle.txt") << script;
    ChildProcess tool({fs::path(BinaryDirectory() / "durnax").string(), "--headless", "--link",
                       link, "--script", "idle.txt", "DEFAULT"},
                      toolDir.path());
    if (!AwaitFile(toolDir / "ready.txt", 120s)) {
      state.SkipWithError("durnax did not reach the main menu with the link up");
      return;
    }
    state.counters["durnax_cpu_percent"] = tool.cpuPercentOver(kMeasured);
    if (sim) state.counters["convsim_cpu_percent"] = sim->cpuPercentOver(kMeasured);
  }
}
BENCHMARK(BM_IdleProcessCpu)
    ->ArgName("no_link0_sim1_tcp2_convsim_alone3")
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

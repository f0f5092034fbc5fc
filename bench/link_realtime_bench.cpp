// The configuration upload in real time against convsim over TCP on loopback, ten times in
// a row: with a peer that writes whole frames at once, and with the program stopped for
// 300 ms every 2 s (SIGSTOP and SIGCONT from a helper process), as on a busy PC. Counts the
// uploads that came through complete.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/durnax.h"
#include "app/program.h"
#include "bench/process_cpu_sampler.h"
#include "link/config_upload.h"
#include "link/uart_driver.h"
#include "platform/pc/machine.h"
#include "tests/harness/temp_dir.h"
#include "trace/pc_timer.h"

namespace {

namespace fs = std::filesystem;
using namespace durnax;
using namespace std::chrono_literals;

constexpr int kUploads = 10;

class NeverTypes : public InputScript {
 public:
  void onInputWait(Machine&) override {}
};

// Stops `pid` for `pause` every `period` until it is ended itself.
pid_t StartStopper(pid_t pid, std::chrono::milliseconds period, std::chrono::milliseconds pause) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  for (;;) {
    std::this_thread::sleep_for(period);
    ::kill(pid, SIGSTOP);
    std::this_thread::sleep_for(pause);
    ::kill(pid, SIGCONT);
  }
}

void BM_UploadOverTcpInRealTime(benchmark::State& state) {
  const bool wholeFrames = state.range(0) != 0;
  const bool stops = state.range(1) != 0;
  for (auto _ : state) {
    const durnax::testing::TempDir dir("upload");
    std::unique_ptr<bench::ChildProcess> sim;
    const std::uint16_t port = bench::StartConvsim(
        sim, fs::path(DURNAX_BINARY).parent_path(), dir.path(),
        wholeFrames ? std::vector<std::string>{"--whole-frames"} : std::vector<std::string>{});
    if (port == 0) {
      state.SkipWithError("convsim did not start");
      return;
    }
    MachineOptions mo;
    mo.clockMode = Clock::Mode::Real;
    Machine machine(mo);
    NeverTypes script;
    machine.setScript(&script);
    Durnax d(machine, {});
    StartUpUnits(d);
    d.link.linkOverride = "tcp:127.0.0.1:" + std::to_string(port);
    UartOpen(d, "COM1", 9600);
    TimerInstall(d, kFastTickDivisor);
    for (int i = 0; i < 100 && d.config.linkSilent; ++i)
      machine.waitUntil(machine.clock.now() + Millis(100));
    const pid_t stopper = stops ? StartStopper(::getpid(), 2000ms, 300ms) : -1;
    const std::string version = bench::SimulatorVersion();
    int complete = 0, silences = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kUploads; ++i) {
      d.config.configName.clear();
      d.config.variableDefs[1].name.clear();
      d.config.resyncPending = false;
      ReadConfiguration(d);
      // The watchdog found the line silent during the upload.
      if (d.config.resyncPending) ++silences;
      if (!d.config.configIncomplete && d.config.configName == version &&
          d.config.variableDefs[1].name == "SPEED")
        ++complete;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (stopper > 0) {
      ::kill(stopper, SIGKILL);
      ::waitpid(stopper, nullptr, 0);
      ::kill(::getpid(), SIGCONT);
    }
    TimerRemove(d);
    UartClose(d);
    state.counters["complete_uploads_of_10"] = complete;
    state.counters["uploads_with_a_silence"] = silences;
    state.counters["seconds_per_upload"] = seconds / kUploads;
  }
}
BENCHMARK(BM_UploadOverTcpInRealTime)
    ->ArgNames({"whole_frames", "stops"})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

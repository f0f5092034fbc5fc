// CPU the built durnax costs with the instrument display open in a terminal (tmux, 160x50
// and 80x25) while the in-process simulator streams at 115200 bit/s: the graphics screen as
// symbols with its texts as characters, only changed cells sent. The figure is the process's
// user and system time from /proc over 20 s of wall time; tmux's own work is not counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/process_cpu_sampler.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace durnax::bench;
using namespace std::chrono_literals;

constexpr auto kMeasured = 20s;

void BM_TerminalDisplayProcessCpu(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = columns == 160 ? 50 : 25;
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  for (auto _ : state) {
    durnax::testing::TempDir dir("terminal-cpu");
    fs::copy_file(fs::path(DURNAX_GENERATED_DATA_DIR) / "examples/DEFAULT.CFV",
                  dir.path() / "DEFAULT.CFV");
    std::ofstream(dir.path() / "DURNAX.INI") << "BAUDRATE 115200\n";
    std::ofstream(dir.path() / "display.txt")
        << "wait-text \"Main Menu\" 20s\n"
        << "wait-text \"SW: <" + SimulatorVersion() + ">\" 90s\n"
        << "key 4\nwait 3s\ndump ready.txt\nwait 600s\n";
    std::ofstream(dir.path() / "run.sh")
        << "cd '" << dir.path().string() << "'\n"
        << "echo $$ >pid.txt\n"
        << "TERM=xterm-256color DISPLAY= exec '" << DURNAX_BINARY
        << "' --ui term --graphics symbols --link sim:baud=115200 --script display.txt "
           "DEFAULT\n";
    const std::string tmux = "tmux -L durnax-bench-" + std::to_string(::getpid()) + " ";
    const std::string start = tmux + "-f /dev/null new-session -d -x " + std::to_string(columns) +
                              " -y " + std::to_string(rows) + " \"sh '" +
                              (dir.path() / "run.sh").string() + "'\"";
    if (std::system(start.c_str()) != 0) {
      state.SkipWithError("tmux did not start");
      return;
    }
    if (!AwaitFile(dir.path() / "ready.txt", 120s)) {
      std::system((tmux + "kill-server").c_str());
      state.SkipWithError("durnax did not get ready");
      return;
    }
    std::ifstream pidFile(dir.path() / "pid.txt");
    pid_t pid = 0;
    pidFile >> pid;
    const double before = ProcessCpuSecondsOf(pid);
    const auto begin = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double after = ProcessCpuSecondsOf(pid);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
    std::system((tmux + "kill-server").c_str());
    if (before < 0 || after < 0) {
      state.SkipWithError("durnax ended early");
      return;
    }
    state.counters["durnax_cpu_percent"] = 100.0 * (after - before) / wall.count();
  }
}
BENCHMARK(BM_TerminalDisplayProcessCpu)
    ->ArgName("columns")
    ->Arg(160)
    ->Arg(80)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

// CPU the built durnax costs while its slow trace samples ten channels at the shortest period
// (0.1 s), against the same screen with the trace stopped, as a user runs it: user and system
// time from /proc over 30 s of wall time each. The program has no link, so that the sampling
// and the store's flushes are what differ.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/process_cpu_sampler.h"
#include "tests/harness/temp_dir.h"
#include "trace/trace_set.h"

namespace {

namespace fs = std::filesystem;
using namespace durnax;
using namespace std::chrono_literals;

// Target: sampling costs under 0.1 % of a core (the difference of the two cases).
void BM_SlowTraceSamplingProcessCpu(benchmark::State& state) {
  const bool sampling = state.range(0) != 0;
  for (auto _ : state) {
    durnax::testing::TempDir dir("trace-cpu");
    // Named variables, so that the screen keeps the ten channels.
    fs::copy_file(fs::path(DURNAX_GENERATED_DATA_DIR) / "examples/DEFAULT.CFV",
                  dir.path() / "DEFAULT.CFV");
    TraceSet set = DefaultTraceSet();
    for (int c = 0; c < TraceSet::kChannels; ++c) set.channels[c] = c + 1;
    set.channelCount = TraceSet::kChannels;
    set.sampleTime = 1;
    set.triggerMode = kManualTrigger;  // runs until stopped
    const auto bytes = EncodeTraceSet(set);
    std::ofstream(dir.path() / "DURNAX.TSS", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without a link the status line tells of the silence instead of the trace's state; the
    // records saved after the measurement show that the trace ran.
    std::string script =
        "wait-text \"Main Menu\" 20s\n"
        "key A 1\n"
        "wait-text \"PC long time trace\"\n";
    if (sampling) script += "key F1\n";
    script +=
        "wait 3s\n"
        "dump ready.txt\n"
        "wait 35s\n"
        "key F2\n"
        "wait 1s\n"
        "key Esc\n"
        "wait 1s\n"
        "key 8 3\n"
        "wait-text \"Select File\"\n"
        "key Enter\n"
        "wait 2s\n"
        "dump saved.txt\n"
        "wait 600s\n";
    std::ofstream(dir.path() / "trace.txt") << script;
    bench::ChildProcess tool({fs::path(DURNAX_BINARY).string(), "--headless", "--link", "none",
                              "--script", "trace.txt", "DEFAULT"},
                             dir.path());
    if (!bench::AwaitFile(dir.path() / "ready.txt", 60s)) {
      state.SkipWithError("durnax did not reach the trace screen");
      return;
    }
    state.counters["durnax_cpu_percent"] = tool.cpuPercentOver(30s);
    if (!bench::AwaitFile(dir.path() / "saved.txt", 30s)) {
      state.SkipWithError("durnax did not save the trace");
      return;
    }
    // 30 s and more of ten channels every 0.1 s: three pages at least.
    const auto saved = fs::file_size(dir.path() / "TRACE.TRC");
    state.counters["saved_records"] = static_cast<double>(saved / 8);
    if (sampling != (saved >= 3 * 8192)) state.SkipWithError("the trace did not run as asked");
  }
}
BENCHMARK(BM_SlowTraceSamplingProcessCpu)
    ->ArgName("stopped0_sampling1")
    ->DenseRange(0, 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

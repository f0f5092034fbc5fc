// Costs of the traces in the program: one sample of the slow trace with ten channels (taken
// ten times a second at the shortest period), moving a full half of the trace ring into the
// store, and clearing the largest store the settings allow (9999 KB), which happens when a
// trace starts, a fast trace is read or a trace file is loaded.
#include <benchmark/benchmark.h>

#include "app/durnax.h"
#include "app/program.h"
#include "platform/pc/machine.h"
#include "trace/slow_trace.h"
#include "trace/trace_ring.h"

namespace {

using namespace durnax;

constexpr std::uint32_t kLargestStoreKb = 9999;

class NoKeys : public InputScript {
 public:
  void onInputWait(Machine&) override {}
};

// A started-up program with the largest trace store.
struct LargestStore {
  LargestStore() : machine(MachineOptions::VirtualTime()), d(machine, {}) {
    machine.setScript(&keys);
    StartUpUnits(d);
    d.traceStore.sizeKb = kLargestStoreKb;
    ReserveTraceStore(d);
  }
  NoKeys keys;
  Machine machine;
  Durnax d;
};

void BM_FlushRingHalf(benchmark::State& state) {
  LargestStore s;
  if (!TraceStoreHeld(s.d)) {
    state.SkipWithError("no trace store");
    return;
  }
  for (auto _ : state) {
    s.d.link.ringFirstHalfFull = true;
    FlushTraceRing(s.d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTracePageBytes));
}
BENCHMARK(BM_FlushRingHalf)->Unit(benchmark::kMicrosecond);

// Ten channels waiting for an edge trigger that never comes: ten records and the trigger's
// conversion and comparison per sample; the full halves go to the store as the timer would.
// At ten samples a second, 100 ns a sample is 0.0001 % of a core.
void BM_SlowTraceSampleTenChannels(benchmark::State& state) {
  LargestStore s;
  TraceSet set = DefaultTraceSet();
  for (int c = 0; c < TraceSet::kChannels; ++c) set.channels[c] = c + 1;
  set.channelCount = TraceSet::kChannels;
  set.triggerLevel = 30000;
  TakeOverSlowTraceSet(s.d, set);
  s.d.config.CaptureFlag = false;
  s.d.trace.slow.slowTraceState = kSlowRunning;
  for (auto _ : state) {
    SlowTraceSample(s.d);
    FlushTraceRing(s.d);
  }
  if (s.d.trace.slow.slowTraceState != kSlowRunning) state.SkipWithError("the trace stopped");
}
BENCHMARK(BM_SlowTraceSampleTenChannels);

// Target: under 5 ms.
void BM_ClearLargestTraceStore(benchmark::State& state) {
  LargestStore s;
  if (!TraceStoreHeld(s.d)) {
    state.SkipWithError("no trace store");
    return;
  }
  for (auto _ : state) ClearTraceStore(s.d);
  state.counters["store_kb"] = s.d.traceStore.sizeBytes / 1024.0;
}
BENCHMARK(BM_ClearLargestTraceStore)->Unit(benchmark::kMillisecond);

}  // namespace

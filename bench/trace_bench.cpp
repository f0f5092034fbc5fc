// Costs of the trace store in the program: moving a full half of the trace ring into the
// store, and clearing the largest store the settings allow (9999 KB), which happens when a
// trace starts, a fast trace is read or a trace file is loaded.
#include <benchmark/benchmark.h>

#include "app/durnax.h"
#include "app/program.h"
#include "platform/machine.h"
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

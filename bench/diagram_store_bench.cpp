// Costs of reading the trace store as the timing diagram does on every redraw: a full
// 9999 KB store (1250 pages, 1.28 million records) read page by page, and the searches for
// one variable and for a pane's curves through all of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/durnax.h"
#include "app/program.h"
#include "diagram/diagram_search.h"
#include "platform/pc/machine.h"
#include "store/xms_store.h"
#include "trace/trace_pages.h"
#include "trace/trace_ring.h"

namespace {

using namespace durnax;

// A full store of records of variables 1..4 in turn, 1 ms apart.
struct FullStore {
  FullStore() : machine(Options()), d(machine, {}) {
    StartUpUnits(d);
    d.traceStore.sizeKb = kMaxTraceStoreKb;
    ReserveTraceStore(d);
    std::vector<std::uint8_t> bytes(d.traceStore.sizeBytes);
    for (std::uint32_t n = 0; n < d.traceStore.sizeBytes / TraceRecord::kBytes; ++n) {
      const auto b = EncodeTraceRecord(
          TraceRecord{static_cast<std::uint16_t>(1 + n % 4), static_cast<std::int16_t>(n), 10 * n});
      std::copy(b.begin(), b.end(), bytes.begin() + n * TraceRecord::kBytes);
    }
    XmsStore(d, bytes.data(), d.traceStore.handle, 0, d.traceStore.sizeBytes);
    d.traceStore.writePos = 0;
    d.diagram.paneCount = 1;
    InitPane(d, 1);
    d.diagram.panes[1].curves = {0, 1, 2, 3, 4};
    PrepareDiagramData(d);
  }
  static MachineOptions Options() {
    MachineOptions o = MachineOptions::VirtualTime();
    o.xmsKb = 16384;
    return o;
  }
  Machine machine;
  Durnax d;
};

void BM_ReadEveryPage(benchmark::State& state) {
  auto store = std::make_unique<FullStore>();
  Durnax& d = store->d;
  const std::uint32_t pages = d.traceStore.sizeBytes / kTracePageBytes;
  for (auto _ : state) {
    LoadPage(d, 0);
    for (std::uint32_t p = 1; p < pages; ++p) NextPage(d);
    benchmark::DoNotOptimize(d.trace.data.page[0]);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ReadEveryPage)->Unit(benchmark::kMillisecond);

// Every record of one variable, front to back, as a curve over the whole store is drawn.
void BM_NextOfVariableThroughTheStore(benchmark::State& state) {
  auto store = std::make_unique<FullStore>();
  Durnax& d = store->d;
  for (auto _ : state) {
    FindPaneStart(d, d.diagram.panes[1], 3);
    int found = 0;
    do {
      NextOfVariable(d, 3);
      found += d.diagram.recordFound;
    } while (!d.diagram.dataEndReached);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_NextOfVariableThroughTheStore)->Unit(benchmark::kMillisecond);

// Every record of a pane's four curves, as the text export reads them.
void BM_NextOfPaneThroughTheStore(benchmark::State& state) {
  auto store = std::make_unique<FullStore>();
  Durnax& d = store->d;
  for (auto _ : state) {
    bool last = false;
    NextDataPage(d, true, last);
    int curve = 0, found = 0;
    do {
      NextOfPane(d, d.diagram.panes[1], curve);
      found += d.diagram.recordFound;
    } while (!d.diagram.dataEndReached);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_NextOfPaneThroughTheStore)->Unit(benchmark::kMillisecond);

}  // namespace

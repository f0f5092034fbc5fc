// Cost of the timing diagram's measuring cursor over a full 9999 KB trace store (1.28
// million records): one step to the next record of a curve recorded in every fourth record,
// one step of a curve recorded once a page (each step reads a page of the store), and the
// search for the largest value over a window of the whole recording.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "app/program.h"
#include "diagram/diagram_search.h"
#include "diagram/measure_cursor.h"
#include "graphics/graphics_screen.h"
#include "link/trace_record.h"
#include "platform/pc/machine.h"
#include "store/xms_store.h"
#include "trace/trace_ring.h"

namespace {

using namespace durnax;

constexpr int kDense = 1, kSparse = 5;
constexpr int kStepsPerRun = 1000;

// Types `key` at every wait until `count` keys have gone, then Esc.
class Keys : public InputScript {
 public:
  void start(KeyPair key, int count) {
    key_ = key;
    left_ = count;
  }
  void onInputWait(Machine& m) override {
    if (!m.keyboard.empty()) return;
    m.keyboard.push(left_-- > 0 ? key_ : KeyPair{27, 1});
  }

 private:
  KeyPair key_;
  int left_ = 0;
};

struct FullStore {
  FullStore() : machine(MachineOptions::VirtualTime()), d(machine, {}) {
    machine.setScript(&keys);
    StartUpUnits(d);
    d.config.resyncPending = false;
    for (int v : {1, 2, 3, 4, kSparse}) d.config.variableDefs[v].name = std::string(1, 'U' + v);
    d.traceStore.sizeKb = kMaxTraceStoreKb;
    ReserveTraceStore(d);

    // Variables 1..4 in turn every 2.5 ms; the first record of each page is variable 5.
    const std::uint32_t records = d.traceStore.sizeBytes / TraceRecord::kBytes;
    std::vector<std::uint8_t> bytes(d.traceStore.sizeBytes);
    for (std::uint32_t k = 0; k < records; ++k) {
      const auto variable =
          static_cast<std::uint16_t>(k % kTraceRingHalf == 0 ? kSparse : 1 + k % 4);
      const TraceRecord r{variable, static_cast<std::int16_t>(k * 7 % 2001 - 1000), 25 * k + 1};
      const auto b = EncodeTraceRecord(r);
      std::copy(b.begin(), b.end(), bytes.begin() + k * TraceRecord::kBytes);
    }
    XmsStore(d, bytes.data(), d.traceStore.handle, 0, d.traceStore.sizeBytes);
    d.traceStore.writePos = 0;

    GraphicsStart(d);
    DiagramState& s = d.diagram;
    s.paneCount = 1;
    DiagramPane& pane = s.panes[1];
    pane = DefaultPane();
    pane.timeStart = 0;
    pane.timeEnd = static_cast<std::int32_t>(25 * records);
    pane.timeStep = pane.timeEnd / 10;
    pane.yMin = -1000;
    pane.yMax = 1000;
    pane.yStep = 200;
    PrepareDiagramData(d);
  }

  void measure(int variable, KeyPair key, int count) {
    d.diagram.panes[1].curves = {0, static_cast<std::int16_t>(variable), 0, 0, 0};
    keys.start(key, count);
    MeasureCursor(d);
  }

  Keys keys;
  Machine machine;
  Durnax d;
};

constexpr KeyPair kRight{0, 0x4D};

void StepRuns(benchmark::State& state, int variable) {
  FullStore f;
  for (auto _ : state) f.measure(variable, kRight, kStepsPerRun);
  state.SetItemsProcessed(state.iterations() * kStepsPerRun);
  state.counters["step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStepsPerRun,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MeasureStepDenseCurve(benchmark::State& state) {
  StepRuns(state, kDense);
}
BENCHMARK(BM_MeasureStepDenseCurve)->Unit(benchmark::kMillisecond);

void BM_MeasureStepOneRecordAPage(benchmark::State& state) {
  StepRuns(state, kSparse);
}
BENCHMARK(BM_MeasureStepOneRecordAPage)->Unit(benchmark::kMillisecond);

// "A" over a window of the whole recording scans every record of the store once.
void BM_MeasureMaximumOverTheWholeStore(benchmark::State& state) {
  FullStore f;
  for (auto _ : state) f.measure(kDense, KeyPair{'a', 0x1E}, 1);
}
BENCHMARK(BM_MeasureMaximumOverTheWholeStore)->Unit(benchmark::kMillisecond);

}  // namespace

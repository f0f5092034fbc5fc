// Cost of the timing diagram over a full trace store of 9999 KB (1.28 million records of
// sixteen variables sampled together): a full redraw of four panes of four curves each
// spanning the whole recording, whose curves take their records from one walk through the
// store; and OptimiseY, which reads the whole data once per curve.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/durnax.h"
#include "app/program.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "graphics/graphics_screen.h"
#include "link/trace_record.h"
#include "store/xms_store.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

constexpr int kVariables = 16;
constexpr std::uint32_t kSamplePeriod = 10;  // 1 ms in 0.1 ms

struct FullStore {
  FullStore() : machine(MachineOptions::VirtualTime()), d(machine, {}) {
    StartUpUnits(d);
    TraceStoreState& s = d.traceStore;
    s.sizeKb = kMaxTraceStoreKb;
    ReserveTraceStore(d);
    const std::uint32_t records = s.sizeBytes / TraceRecord::kBytes;
    std::vector<std::uint8_t> bytes(s.sizeBytes);
    for (std::uint32_t i = 0; i < records; ++i) {
      const int v = static_cast<int>(i % kVariables) + 1;
      const std::uint32_t sample = i / kVariables;
      const double wave = std::sin(sample * 0.0005 * v) * (200 + 50 * v);
      const TraceRecord r{static_cast<std::uint16_t>(v), static_cast<std::int16_t>(wave),
                          1000 + sample * kSamplePeriod};
      const auto b = EncodeTraceRecord(r);
      std::copy(b.begin(), b.end(), bytes.begin() + i * TraceRecord::kBytes);
    }
    XmsStore(d, bytes.data(), s.handle, 0, s.sizeBytes);
    s.writePos = 0;

    Configuration& c = d.config;
    for (int v = 1; v <= kVariables; ++v) {
      std::array<char, 8> name{};
      std::snprintf(name.data(), name.size(), "VAR%d", v);
      c.variableDefs[v].name = name.data();
      c.variableDefs[v].formatIndex = 3;
    }
    c.formatDefs[3].factor = Real6::FromDouble(0.1);

    GraphicsStart(d);
    DiagramState& ds = d.diagram;
    const auto span = static_cast<std::int32_t>(records / kVariables * kSamplePeriod);
    for (int i = 1; i <= 4; ++i) {
      ds.paneCount = i;
      InitPane(d, i);
      DiagramPane& p = ds.panes[i];
      p.timeStart = 0;
      p.timeEnd = span;
      p.timeStep = span / 10;
      p.yMin = -100;
      p.yMax = 100;
      p.yStep = 25;
      for (int k = 1; k <= 4; ++k) p.curves[k] = static_cast<std::int16_t>(4 * (i - 1) + k);
    }
    PrepareDiagramData(d);
  }

  Machine machine;
  Durnax d;
};

void BM_DiagramFullRedraw(benchmark::State& state) {
  static auto store = std::make_unique<FullStore>();
  Durnax& d = store->d;
  for (auto _ : state) {
    d.graphics.library.clearDevice();
    RedrawDiagram(d);
  }
}
BENCHMARK(BM_DiagramFullRedraw)->Unit(benchmark::kMillisecond);

void BM_DiagramOptimiseYOnePane(benchmark::State& state) {
  static auto store = std::make_unique<FullStore>();
  Durnax& d = store->d;
  for (auto _ : state) OptimiseY(d, 1);
}
BENCHMARK(BM_DiagramOptimiseYOnePane)->Unit(benchmark::kMillisecond);

// "Opt_y" on the screen: every pane in turn.
void BM_DiagramOptimiseYAllPanes(benchmark::State& state) {
  static auto store = std::make_unique<FullStore>();
  Durnax& d = store->d;
  for (auto _ : state)
    for (int i = 1; i <= d.diagram.paneCount; ++i) OptimiseY(d, i);
}
BENCHMARK(BM_DiagramOptimiseYAllPanes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace durnax

// Costs of the instrument display's refresh pass: a full grid of instruments (16 bar gauges
// and the 22 boxes left beside them, or 8 bar gauges and 50 boxes), once with nothing changed
// since the last pass and once with every value changed from one end of its bar to the other.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/durnax.h"
#include "app/program.h"
#include "platform/pc/machine.h"
#include "views/display_instruments.h"

namespace {

using namespace durnax;

struct Display {
  Display(int bars, int boxes) : machine(MachineOptions::VirtualTime()), d(machine, {}) {
    StartUpUnits(d);
    Configuration& c = d.config;
    c.formatDefs[1].decimals = 2;
    c.formatDefs[1].factor = Real6(1) / Real6(100);
    for (int v = 1; v <= bars + boxes; ++v) {
      VariableDef& def = c.variableDefs[v];
      def.name = "VAR_" + std::to_string(v);
      def.formatIndex = 1;
      def.scaleMax = 300;
      def.scaleStep = 50;
      def.instrA = v <= bars;
      def.instrD = v > bars && v % 4 != 0;
      def.instrB = v > bars && v % 4 == 0;
    }
    DrawInstrumentScreen(d);
    d.display.redrawAll = true;
    RefreshInstruments(d);
  }
  Machine machine;
  Durnax d;
};

void BM_RefreshPass(benchmark::State& state) {
  const bool changing = state.range(2) != 0;
  auto display =
      std::make_unique<Display>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Durnax& d = display->d;
  std::int16_t value = 0;
  for (auto _ : state) {
    if (changing) {
      // Bars jump between empty and full, boxes get new numbers and bit patterns.
      value = value == 0 ? 30000 : 0;  // 300.00 fills a bar of 0..300
      for (int v = 1; v < Configuration::kVariables; ++v)
        d.config.variableValues[v] = static_cast<std::int16_t>(value + v);
    }
    benchmark::DoNotOptimize(RefreshInstruments(d));
  }
  const auto& lists = d.display.instruments;
  state.counters["instruments"] =
      static_cast<double>(lists.barInstruments.size() + lists.boxInstruments.size());
}
BENCHMARK(BM_RefreshPass)
    ->ArgNames({"bars", "boxes", "changed"})
    ->Args({16, 22, 0})
    ->Args({16, 22, 1})
    ->Args({8, 50, 0})
    ->Args({8, 50, 1});

}  // namespace

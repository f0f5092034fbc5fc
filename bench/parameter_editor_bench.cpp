// Costs of the parameter editor: building the list of 600 parameters (window, headings and
// every line), formatting the lines alone, and redrawing every row of the list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/durnax.h"
#include "app/program.h"
#include "editors/parameter_editor.h"
#include "editors/parameter_line.h"
#include "lists/selection_list.h"
#include "platform/pc/machine.h"
#include "ui/windows.h"

namespace {

using namespace durnax;

class NoKeys : public InputScript {
 public:
  void onInputWait(Machine& m) override { m.halt(0); }
};

struct Editor {
  Editor() : machine(Options()), d(machine, {}) {
    machine.setScript(&keys);
    StartUpUnits(d);
    d.config.userLevel = 0;
    for (int n = 1; n < Configuration::kParameters; ++n) {
      ParameterDef& p = d.config.parameterDefs[n];
      p.name = "PARAMETER_" + std::to_string(n);
      p.formatIndex = static_cast<std::uint8_t>(1 + n % 20);
      p.value = static_cast<std::uint16_t>(n * 97);
    }
  }
  static MachineOptions Options() {
    MachineOptions mo;
    mo.clockMode = Clock::Mode::Virtual;
    return mo;
  }
  NoKeys keys;
  Machine machine;
  Durnax d;
};

void BM_BuildParameterList600(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    BuildParameterList(e.d);
    CloseWindow(e.d);
  }
  state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_BuildParameterList600);

void BM_FormatParameterLines600(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    for (int n = 1; n < Configuration::kParameters; ++n)
      benchmark::DoNotOptimize(FormatParameterLine(e.d.config, n));
  }
  state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_FormatParameterLines600);

// The first run of a new list draws all 19 rows; with the cursor behind the last line it
// finds no field and ends at once, so the run is all drawing.
void BM_FullListRedraw(benchmark::State& state) {
  Editor e;
  BuildParameterList(e.d);
  const ListItems items = LineBufferItems(e.d.ui);
  for (auto _ : state) {
    SelectionList list(e.d, items);
    ListState s = e.d.parameterEditor.list;
    s.cur = static_cast<std::int16_t>(s.last + 1);
    list.Run(s);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullListRedraw);

}  // namespace

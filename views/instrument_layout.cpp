#include "views/instrument_layout.h"

#include <array>

#include "config/instrument_grid.h"

namespace durnax {
namespace {

using namespace instrument_grid;

struct Cells {
  std::array<bool, kCells> used{};

  Cells() { used[kCells - 2] = used[kCells - 1] = true; }
  bool free(int k, int height) const {
    for (int r = 0; r < height; ++r) {
      const int cell = k + r * kColumns;
      if (cell >= kCells || used[cell]) return false;
    }
    return true;
  }
  void take(int k, int height) {
    for (int r = 0; r < height; ++r) used[k + r * kColumns] = true;
  }
};

// Places the slots one after another from cell 0, each in the next cell whose `height`
// cells below are free; slots without room are dropped.
void Place(std::vector<InstrumentSlot>& slots, Cells& cells, int height) {
  std::vector<InstrumentSlot> placed;
  int k = 0;
  for (InstrumentSlot s : slots) {
    while (k < kCells && !cells.free(k, height)) ++k;
    if (k == kCells) break;
    cells.take(k, height);
    s.x = static_cast<std::int16_t>(kCellWidth * (k % kColumns));
    s.y = static_cast<std::int16_t>(kCellHeight * (k / kColumns) + kTitleBarHeight);
    placed.push_back(s);
    ++k;
  }
  slots = std::move(placed);
}

}  // namespace

void BuildInstrumentLists(const Configuration& c, InstrumentLists& lists) {
  lists.barInstruments.clear();
  lists.boxInstruments.clear();
  for (int v = 1; v < Configuration::kVariables; ++v) {
    // The flags of a variable the level hides may come from a file or an upload made at
    // another level; they show nothing here.
    const VariableDef& def = c.variableDefs[v];
    if (!def.name.empty() && !VariableVisible(c, v)) continue;
    const auto number = static_cast<std::uint16_t>(v);
    if (def.instrA) lists.barInstruments.push_back({InstrumentSlot::kBar, number});
    if (def.instrD) lists.boxInstruments.push_back({InstrumentSlot::kValue, number});
    if (def.instrB) lists.boxInstruments.push_back({InstrumentSlot::kBits, number});
  }
}

void LayoutInstruments(InstrumentLists& lists) {
  Cells cells;
  if (lists.barInstruments.size() > static_cast<std::size_t>(kMaxBars))
    lists.barInstruments.resize(kMaxBars);
  Place(lists.barInstruments, cells, kCellsPerBar);
  Place(lists.boxInstruments, cells, 1);
}

}  // namespace durnax

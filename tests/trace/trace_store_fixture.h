#pragma once
#include <cstdint>
#include <vector>

#include "app/durnax.h"
#include "link/trace_record.h"
#include "tests/harness/ui_fixture.h"

namespace durnax::testing {

// The records of the page at `offset` in the trace store of a started-up program.
std::vector<TraceRecord> StorePage(UiFixture& ui, std::uint32_t offset);

// A started-up program with a trace store of `storeKb` (whole pairs of 8 KB pages) and the
// records of its store read straight from the extended memory block.
class TraceStoreFixture {
 public:
  explicit TraceStoreFixture(std::uint32_t storeKb = 16, std::uint32_t xmsKb = 16384);

  Durnax& d() { return ui.d(); }
  // The records of the page at `offset` in the store.
  std::vector<TraceRecord> page(std::uint32_t offset);
  // A slow trace of `channels` (variable numbers) with a trigger mode, a level (raw) and the
  // seconds after the trigger, taken over by the sampling.
  TraceSet slowSet(const std::vector<int>& channels, int mode, int level = 0, int amount = 50,
                   int sampleTime = 1);

  UiFixture ui;
};

}  // namespace durnax::testing

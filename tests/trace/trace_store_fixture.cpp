/*
 * Builds a started-up program with a trace store reserved from extended memory, and reads the
 * store's records straight from that block. The constructor must set the store size before
 * ReserveTraceStore, because reserving uses it. page and StorePage decode kTraceRingHalf
 * consecutive records starting at a byte offset into the block. slowSet fills a trace set from the
 * defaults and hands it to TakeOverSlowTraceSet.
 */
#include "tests/trace/trace_store_fixture.h"

#include "trace/slow_trace.h"
#include "trace/trace_ring.h"
#include "trace/trace_store_state.h"

namespace durnax::testing {

TraceStoreFixture::TraceStoreFixture(std::uint32_t storeKb, std::uint32_t xmsKb) : ui(xmsKb) {
  d().traceStore.sizeKb = storeKb;
  ReserveTraceStore(d());
}

std::vector<TraceRecord> TraceStoreFixture::page(std::uint32_t offset) {
  return StorePage(ui, offset);
}

std::vector<TraceRecord> StorePage(UiFixture& ui, std::uint32_t offset) {
  const auto* block = ui.machine().xms.block(ui.d().traceStore.handle);
  std::vector<TraceRecord> records;
  // Record i sits at offset + i * TraceRecord::kBytes, so the caller must keep offset plus
  // kTraceRingHalf records inside the block.
  for (int i = 0; i < kTraceRingHalf; ++i)
    records.push_back(DecodeTraceRecord(block->data() + offset + i * TraceRecord::kBytes));
  return records;
}

TraceSet TraceStoreFixture::slowSet(const std::vector<int>& channels, int mode, int level,
                                    int amount, int sampleTime) {
  TraceSet s = DefaultTraceSet();
  // Only the first channels.size() slots are set; the remaining slots keep their DefaultTraceSet
  // values.
  for (std::size_t i = 0; i < channels.size(); ++i) s.channels[i] = channels[i];
  s.channelCount = static_cast<std::int32_t>(channels.size());
  s.triggerMode = mode;
  s.triggerLevel = level;
  s.triggerAmount = amount;
  s.sampleTime = sampleTime;
  TakeOverSlowTraceSet(d(), s);
  return s;
}

}  // namespace durnax::testing

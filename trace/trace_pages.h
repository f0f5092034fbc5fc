#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "link/trace_record.h"
#include "trace/trace_store_state.h"

namespace durnax {

struct TraceContext;

// A place in the trace store: the byte offset of a page and a record number in it.
struct StorePos {
  std::uint32_t page = 0;
  std::int16_t index = 0;
  bool operator==(const StorePos&) const = default;
};

// The data of the store as last found, and a cursor over its pages. The page at the cursor
// is held in a buffer of its own, so that reading the store never disturbs the ring that a
// running trace or the display capture is filling.
struct TraceDataRange {
  StorePos dataStart;  // index 0 of the oldest page that holds data
  StorePos dataEnd;    // index 1023 of the newest page
  StorePos readPos;
  std::array<TraceRecord, kTraceRingHalf> page{};
  std::array<std::uint8_t, kTracePageBytes> pageBytes{};  // the page as the store holds it
};

// Reads the page at byte offset `page` into the buffer and puts the cursor there; without a
// store the buffer holds empty records.
void LoadPage(TraceContext& d, std::uint32_t page);
// The page after the cursor's, wrapping at the end of the store.
void NextPage(TraceContext& d);
// The next page that holds data (its first record is not empty), from dataStart when
// `first`; `last` tells whether the page is that of dataEnd. Returns whether the page
// holds data. Without a store nothing is read: no data, and `last` is set.
bool NextDataPage(TraceContext& d, bool first, bool& last);
// Every record of the data last found, from dataStart to dataEnd, empty records left out.
// The cursor is left at the end of the data.
void ForEachDataRecord(TraceContext& d, const std::function<void(const TraceRecord&)>& visit);
// Completes the ring's current half with empty records and stores it, then finds the data:
// from the oldest page that holds data to the newest page. Without a store nothing changes.
void FindTraceData(TraceContext& d);

}  // namespace durnax

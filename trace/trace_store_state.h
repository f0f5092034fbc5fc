#pragma once
#include <cstdint>

namespace durnax {

// The trace store in extended memory: its configured size and its block, a ring of pages of
// 1024 trace records. The page at writePos is the oldest, the one before it the newest.
struct TraceStoreState {
  std::uint32_t sizeKb = 1024;
  std::uint32_t sizeBytes = 0;
  std::uint16_t handle = 0;    // 0: no store could be reserved
  std::uint32_t writePos = 0;  // byte offset of the next page to be written
};

// One page of the store: 1024 records of 8 bytes, the size of a half of the trace ring.
constexpr std::uint32_t kTracePageBytes = 8192;
// The store holds pairs of pages: its size is rounded down to this step, so that a size
// set below it leaves no store at all.
constexpr std::uint32_t kTraceStoreStepBytes = 2 * kTracePageBytes;

// The largest trace store the settings may ask for (TRACEBUFFERSIZE, in KB).
constexpr std::int32_t kMaxTraceStoreKb = 9999;

}  // namespace durnax

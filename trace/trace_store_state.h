#pragma once
#include <cstdint>

namespace durnax {

// The trace store in extended memory: its configured size and its block.
struct TraceStoreState {
  std::uint32_t sizeKb = 1024;
  std::uint32_t sizeBytes = 0;
  std::uint16_t handle = 0;
  // Byte offset of the next page to be written: the oldest page of the ring of pages.
  std::uint32_t writePos = 0;
};

}  // namespace durnax

#pragma once
#include <cstdint>

namespace durnax {

// Receive-side counters of the converter link that the rest of the program reads.
struct LinkState {
  std::uint16_t rxInterruptCount = 0;
  std::int16_t lineErrorCount = 0;
};

}  // namespace durnax

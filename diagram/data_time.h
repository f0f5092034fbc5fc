#pragma once
#include <cstdint>

namespace durnax {

// Record times are readings of the 32-bit trace clock, which runs on across 2^31 and wraps
// at 2^32. The diagram measures every time from the first record of the data along that
// circle, so that a recording made across either point goes on growing as it did.
constexpr std::int32_t TimeSinceStart(std::int32_t time, std::int32_t dataStartTime) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(time) -
                                   static_cast<std::uint32_t>(dataStartTime));
}

}  // namespace durnax

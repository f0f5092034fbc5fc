#pragma once
#include <cstdint>

#include "config/configuration.h"

namespace durnax {

// The link status indicator of a screen, from its opening to its end on every path: pushed
// on construction, the caller's indicator back on destruction.
class StatusIndicatorScope {
 public:
  StatusIndicatorScope(Configuration& c, std::uint8_t mode, std::uint8_t column, std::uint8_t row)
      : c_(c) {
    PushStatusIndicator(c, mode, column, row);
  }
  ~StatusIndicatorScope() { PopStatusIndicator(c_); }
  StatusIndicatorScope(const StatusIndicatorScope&) = delete;
  StatusIndicatorScope& operator=(const StatusIndicatorScope&) = delete;

 private:
  Configuration& c_;
};

}  // namespace durnax

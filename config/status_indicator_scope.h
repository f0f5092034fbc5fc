#pragma once
#include <cstdint>
#include <exception>

#include "config/configuration.h"

namespace durnax {

// The link status indicator of a screen, from its opening to its end on every path: pushed
// on construction, the caller's indicator back on destruction. A program that ends while the
// screen is open unwinds past the guard and leaves the screen's indicator standing.
class StatusIndicatorScope {
 public:
  StatusIndicatorScope(Configuration& c, std::uint8_t mode, std::uint8_t column, std::uint8_t row)
      : c_(c), unwindingAtStart_(std::uncaught_exceptions()) {
    PushStatusIndicator(c, mode, column, row);
  }
  ~StatusIndicatorScope() {
    if (std::uncaught_exceptions() == unwindingAtStart_) PopStatusIndicator(c_);
  }
  StatusIndicatorScope(const StatusIndicatorScope&) = delete;
  StatusIndicatorScope& operator=(const StatusIndicatorScope&) = delete;

 private:
  Configuration& c_;
  int unwindingAtStart_;
};

}  // namespace durnax

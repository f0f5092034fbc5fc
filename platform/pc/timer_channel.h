#pragma once
#include <cstdint>
#include <functional>

#include "platform/pc/clock.h"
#include "platform/pc/frontend.h"

namespace durnax {

// Channel 0 of the interval timer. At its standard rate (divisor 65536) only the BIOS tick
// count runs, which the machine derives from the clock. A program that installs its own
// handler with a smaller divisor gets it called once per period, missed periods caught up
// back to back in time order.
class TimerChannel : public InterruptSource {
 public:
  // Pre: divisor 1..65535.
  void install(Micros now, std::uint16_t divisor, std::function<void()> handler);
  void restore();
  bool installed() const { return static_cast<bool>(handler_); }
  std::uint32_t divisor() const { return installed() ? divisor_ : 65536; }

  long long nextEventTime() const override;
  void fire(Machine&) override;

 private:
  std::function<void()> handler_;
  std::uint32_t divisor_ = 65536;
  Micros start_ = 0;
  std::uint64_t ticks_ = 0;
};

}  // namespace durnax

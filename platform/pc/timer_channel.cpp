/*
 * Times a custom channel-0 handler at whole periods counted from its install moment, so event
 * times gather no rounding drift.
 */
#include "platform/pc/timer_channel.h"

#include "platform/bytes/uint128.h"

namespace durnax {

void TimerChannel::install(Micros now, std::uint16_t divisor, std::function<void()> handler) {
  divisor_ = divisor == 0 ? 65536 : divisor;
  handler_ = std::move(handler);
  start_ = now;
  ticks_ = 0;
}

void TimerChannel::restore() {
  handler_ = nullptr;
  divisor_ = 65536;
}

long long TimerChannel::nextEventTime() const {
  if (!handler_) return kNever;
  // The 128-bit product cannot overflow, and rounding up keeps each event from falling before its
  // exact tick time.
  UInt128 n = static_cast<UInt128>(ticks_ + 1) * divisor_ * kMicrosPerSecond;
  return start_ + static_cast<Micros>((n + kPitHz - 1) / kPitHz);
}

void TimerChannel::fire(Machine&) {
  ++ticks_;
  if (handler_) handler_();
}

}  // namespace durnax

/*
 * Keeps the machine's clock in real or virtual time and turns elapsed time into the BIOS tick
 * count. Real time counts from a host monotonic reading taken at construction. Virtual time is a
 * stored value that only advanceTo raises, and sleepUntil skips it.
 */
#include "platform/pc/clock.h"

#include <poll.h>
#include <time.h>

#include "platform/bytes/uint128.h"

namespace durnax {
namespace {

std::int64_t MonotonicNanos() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

constexpr std::uint64_t kTickDivisor = 65536;

}  // namespace

Clock::Clock(Mode mode) : mode_(mode), startNanos_(MonotonicNanos()) {}

Micros Clock::now() const {
  if (mode_ == Mode::Virtual) return virtualNow_;
  return (MonotonicNanos() - startNanos_) / 1000;
}

void Clock::advanceTo(Micros t) {
  if (mode_ == Mode::Virtual && t > virtualNow_) virtualNow_ = t;
}

void Clock::sleepUntil(Micros t, const std::vector<int>& fds) const {
  if (mode_ == Mode::Virtual) return;
  Micros wait = t - now();
  if (wait <= 0) return;
  // A few descriptors at most; no allocation on the idle path.
  constexpr std::size_t kMaxFds = 8;
  pollfd polls[kMaxFds];
  nfds_t count = 0;
  for (int fd : fds)
    if (fd >= 0 && count < kMaxFds) polls[count++] = pollfd{fd, POLLIN, 0};
  // Rounds up so poll never wakes early, e.g. a wait of 1500 µs becomes 2 ms.
  int ms = static_cast<int>((wait + 999) / 1000);
  if (count > 0) {
    poll(polls, count, ms);
  } else {
    timespec ts{static_cast<time_t>(wait / kMicrosPerSecond),
                static_cast<long>((wait % kMicrosPerSecond) * 1000)};
    nanosleep(&ts, nullptr);
  }
}

std::uint32_t BiosTicksAt(Micros t) {
  if (t <= 0) return 0;
  // The product needs 128 bits because 64 bits overflow past about 89 days. For example, t = 1 s
  // gives 1193182 / 65536 = 18.2, truncated to 18 ticks; the 32-bit cast then wraps a larger
  // count.
  UInt128 ticks =
      static_cast<UInt128>(t) * kPitHz / (static_cast<UInt128>(kMicrosPerSecond) * kTickDivisor);
  return static_cast<std::uint32_t>(ticks);
}

}  // namespace durnax

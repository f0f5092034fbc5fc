#pragma once
#include <cstdint>
#include <vector>

namespace durnax {

// Microseconds since the machine was switched on.
using Micros = std::int64_t;

constexpr Micros kMicrosPerSecond = 1'000'000;
constexpr Micros Millis(std::int64_t ms) {
  return ms * 1000;
}

// The input frequency of the interval timer: the BIOS tick and every timer channel period
// count in it.
constexpr std::uint32_t kPitHz = 1193182;

// The machine's one clock. In real time it follows the host's monotonic clock; in virtual
// time it moves only when the program waits, so runs are deterministic and as fast as the
// CPU allows.
class Clock {
 public:
  enum class Mode { Real, Virtual };

  explicit Clock(Mode mode);

  Mode mode() const { return mode_; }
  bool isVirtual() const { return mode_ == Mode::Virtual; }

  Micros now() const;

  // Virtual time only: moves the clock forward (never backwards).
  void advanceTo(Micros t);
  void advanceBy(Micros d) { advanceTo(now() + d); }

  // Real time only: sleeps the host thread until t or until one of the file descriptors
  // becomes readable (negative ones are left out). Returns at once in virtual time.
  void sleepUntil(Micros t, const std::vector<int>& fds = {}) const;

 private:
  Mode mode_;
  std::int64_t startNanos_ = 0;
  Micros virtualNow_ = 0;
};

// The BIOS tick count at 0040:006C: 1193182 / 65536 ticks per second since start, as a
// 32-bit count.
std::uint32_t BiosTicksAt(Micros t);

}  // namespace durnax

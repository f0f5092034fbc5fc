#pragma once
#include <cstdint>
#include <functional>

namespace durnax {

struct TraceContext;

// The 1 kHz time base: the trace clock, the pacing of the slow trace's samples and, at the
// standard 18.2 Hz rate of the chained BIOS tick, the link watchdog and the trace ring
// flush.
struct PcTimerState {
  bool TimerInstalled = false;
  std::uint16_t TimerDivisor = 0;      // 0 reads as 65536: the standard rate
  std::uint32_t ChainAccumulator = 0;  // divisors summed since the previous handler ran
  std::uint8_t TickSubCount = 0;       // fast ticks within the current 100 ms step
  std::uint16_t HundredMsCount = 0;    // 100 ms steps since the last slow trace sample
  // How often the previous handler (the BIOS tick) was chained; the machine derives the
  // BIOS count from the clock, which runs at the same average rate.
  std::uint32_t chainedTicks = 0;

  // The slow trace's sample period in 100 ms steps (at least 1) and its sample step, run
  // inside the tick; both belong to the slow trace, which sets them.
  std::uint16_t SlowSamplePeriod = 1;
  std::function<void(TraceContext&)> sampleStep;
};

constexpr std::uint16_t kFastTickDivisor = 1193;  // 1193182 / 1193 = 1000.15 Hz

// Start-up reset: not installed, trace clock and step counters 0.
void TimerReset(TraceContext& d);
// Programs channel 0 with `divisor` and puts the tick handler at the timer vector; does
// nothing while installed.
void TimerInstall(TraceContext& d, std::uint16_t divisor);
// Back to the standard rate and the previous vector; does nothing unless installed.
void TimerRemove(TraceContext& d);
// Channel 0 in square wave mode with this divisor (0 = 65536, the standard rate).
void ProgramPit(TraceContext& d, std::uint16_t divisor);
// The handler of one fast tick.
void TimerTick(TraceContext& d);

}  // namespace durnax

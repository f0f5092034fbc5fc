#include "trace/pc_timer.h"

#include "link/link_watchdog.h"
#include "trace/trace_context.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

constexpr std::uint8_t kTicksPerStep = 100;  // fast ticks per 100 ms step
constexpr std::uint32_t kChainPeriod = 65536;

}  // namespace

void TimerReset(TraceContext& d) {
  PcTimerState& t = d.pcTimer;
  t.TimerInstalled = false;
  d.link.TraceClock = 0;
  t.TickSubCount = 0;
  t.HundredMsCount = 0;
}

void TimerInstall(TraceContext& d, std::uint16_t divisor) {
  PcTimerState& t = d.pcTimer;
  if (t.TimerInstalled) return;
  t.ChainAccumulator = 0;
  t.TimerDivisor = divisor;
  ProgramPit(d, divisor);
  t.TimerInstalled = true;
}

void TimerRemove(TraceContext& d) {
  PcTimerState& t = d.pcTimer;
  if (!t.TimerInstalled) return;
  t.TimerDivisor = 0;
  ProgramPit(d, 0);
  t.TimerInstalled = false;
}

void ProgramPit(TraceContext& d, std::uint16_t divisor) {
  // The timer channel takes the rate and the handler at its vector together: the standard
  // rate runs only the BIOS tick, any other rate runs the fast tick handler.
  if (divisor == 0) {
    d.machine.timer.restore();
  } else {
    d.machine.timer.install(d.machine.clock.now(), divisor, [&d] { TimerTick(d); });
  }
}

void TimerTick(TraceContext& d) {
  PcTimerState& t = d.pcTimer;
  d.link.TraceClock += 10;
  if (++t.TickSubCount >= kTicksPerStep) {
    t.TickSubCount = 0;
    ++t.HundredMsCount;
    if (t.HundredMsCount >= t.SlowSamplePeriod) {
      t.HundredMsCount = 0;
      if (t.sampleStep) t.sampleStep(d);
    }
  }
  t.ChainAccumulator += t.TimerDivisor;
  if (t.ChainAccumulator >= kChainPeriod) {
    LinkWatchdogTick(d);
    if (!d.ui.debugMode && (d.link.ringFirstHalfFull || d.link.ringSecondHalfFull))
      FlushTraceRing(d);
    t.ChainAccumulator -= kChainPeriod;
    // The previous handler is the BIOS tick, whose count the machine keeps from the clock.
    ++t.chainedTicks;
  }
}

}  // namespace durnax

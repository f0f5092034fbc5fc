#include "trace/pc_timer.h"

#include <gtest/gtest.h>

#include "tests/harness/floor_fixture.h"

namespace durnax {
namespace {

TEST(PcTimer, InstallAndRemoveAreGuarded) {
  testing::TraceFixture f;
  TraceContext& d = f.d();
  TimerRemove(d);  // not installed: nothing happens
  EXPECT_FALSE(f.machine().timer.installed());
  TimerInstall(d, kFastTickDivisor);
  TimerInstall(d, 100);
  EXPECT_EQ(d.pcTimer.TimerDivisor, kFastTickDivisor);
  EXPECT_EQ(f.machine().timer.divisor(), kFastTickDivisor);
  TimerRemove(d);
  EXPECT_FALSE(f.machine().timer.installed());
  EXPECT_EQ(f.machine().timer.divisor(), 65536u);
  EXPECT_EQ(d.pcTimer.TimerDivisor, 0);
}

TEST(PcTimer, TicksAdvanceTheTraceClockPaceSamplesAndChainTheBiosTick) {
  struct Case {
    std::uint16_t period;
    int ticks;
    int samples;
  };
  for (const Case c : {Case{1, 1000, 10}, Case{5, 1000, 2}, Case{5, 499, 0}, Case{1, 99, 0}}) {
    testing::TraceFixture f;
    TraceContext& d = f.d();
    d.link.TraceClock = 0xFFFFFFF0u;  // wraps on the way
    d.pcTimer.TimerDivisor = kFastTickDivisor;
    // A slow trace of one channel without a trigger: one record per sample.
    d.config.CaptureFlag = false;
    SlowTraceState& slow = d.trace.slow;
    slow.slowTraceState = kSlowRunning;
    slow.slowTriggerMode = kManualTrigger;
    slow.slowChannelCount = 1;
    slow.slowChannels[0] = 1;
    slow.SlowSamplePeriod = c.period;
    for (int i = 0; i < c.ticks; ++i) TimerTick(d);
    const int samples = d.link.TraceRingIndex;
    EXPECT_EQ(d.link.TraceClock, 0xFFFFFFF0u + 10u * c.ticks);
    EXPECT_EQ(samples, c.samples) << c.period << " " << c.ticks;
    EXPECT_EQ(d.pcTimer.ChainAccumulator, (c.ticks * 1193u) % 65536u);
    EXPECT_EQ(d.pcTimer.chainedTicks, c.ticks * 1193u / 65536u);
  }
}

TEST(PcTimer, ChainedTickWatchesTheLinkAndRunsAtTheBiosRate) {
  testing::TraceFixture f;
  TraceContext& d = f.d();
  d.config.linkSilent = false;
  d.config.resyncPending = false;
  d.config.sendFastMode = true;
  TimerInstall(d, kFastTickDivisor);
  const std::uint32_t bios = f.machine().yieldBiosTicks();
  f.machine().delayMs(1000);
  // 1000 ticks of 0.99985 ms in a second, and the chained BIOS tick keeps pace with the
  // count the machine keeps.
  EXPECT_NEAR(d.link.TraceClock, 10000u, 10u);
  EXPECT_NEAR(static_cast<double>(d.pcTimer.chainedTicks), f.machine().yieldBiosTicks() - bios,
              1.0);
  // Nothing arrived: the link is silent and due for re-synchronisation.
  EXPECT_TRUE(d.config.linkSilent);
  EXPECT_TRUE(d.config.resyncPending);
  EXPECT_FALSE(d.config.sendFastMode);
  // A character between two chained ticks clears the silence at the next one.
  d.link.rxInterruptCount += 1;
  f.machine().delayMs(60);
  EXPECT_FALSE(d.config.linkSilent);
  TimerRemove(d);
}

}  // namespace
}  // namespace durnax

/*
 * Tests that clearing the trace store zeroes it, resets its write position and the ring's first
 * half, and leaves the capture flag alone. Also tests how the program says that there is no store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store/xms_store.h"
#include "tests/harness/floor_fixture.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

TEST(TraceStoreTest, ClearingEmptiesEveryPageAndTheRingsFirstHalfAndKeepsTheCapture) {
  testing::TraceFixture ui;
  TraceContext& d = ui.d();
  ReserveTraceStore(d);
  TraceStoreState& s = d.traceStore;
  ASSERT_NE(s.handle, 0);
  // The whole store is filled with a non-zero pattern, so all zeros afterwards prove the clear
  // reached every byte.
  const std::vector<std::uint8_t> junk(s.sizeBytes, 0x5A);
  XmsStore(d, junk.data(), s.handle, 0, s.sizeBytes);
  // One record lands in each half of the ring: the first must be cleared, the one at 1500 must
  // survive.
  d.link.TraceRing[5] = TraceRecord{7, 8, 9};
  d.link.TraceRing[1500] = TraceRecord{7, 8, 9};
  d.link.TraceRingIndex = 77;
  s.writePos = 16384;
  // Clearing runs once with capture on and once with it off, and each time must leave the flag as
  // it found it.
  for (bool capture : {true, false}) {
    d.config.CaptureFlag = capture;
    ClearTraceStore(d);
    EXPECT_EQ(d.config.CaptureFlag, capture);
  }
  // The buffer starts at 1, so a load that wrote nothing cannot pass for a zeroed store.
  std::vector<std::uint8_t> back(s.sizeBytes, 1);
  XmsLoad(d, back.data(), s.handle, 0, s.sizeBytes);
  EXPECT_EQ(back, std::vector<std::uint8_t>(s.sizeBytes, 0));
  EXPECT_EQ(s.writePos, 0u);
  EXPECT_EQ(d.link.TraceRingIndex, 0);
  EXPECT_EQ(d.link.TraceRing[5], TraceRecord{});
  EXPECT_EQ(d.link.TraceRing[1500], (TraceRecord{7, 8, 9})) << "the second half is not touched";
}

// A store set below its smallest size is no store whatever the memory: the warning says
// which setting to change rather than asking for memory.
TEST(TraceStoreTest, WhyThereIsNoStoreIsToldAsItIs) {
  struct Case {
    std::uint32_t storeKb, xmsKb;
    const char* said;
  } const cases[] = {
      {8, 16384, "no trace store (TRACEBUFFERSIZE 8 is below the smallest store, 16 KB)"},
      {15, 16384, "no trace store (TRACEBUFFERSIZE 15 is below the smallest store, 16 KB)"},
      {1024, 384, "no trace store (not enough extended memory)"},
  };
  // Both sizes below 16 KB must name the TRACEBUFFERSIZE setting, even with ample memory. A 1024
  // KB store in 384 KB of memory must report the lack of extended memory instead.
  for (const Case& c : cases) {
    testing::TraceFixture ui(c.xmsKb);
    TraceContext& d = ui.d();
    d.traceStore.sizeKb = c.storeKb;
    ReserveTraceStore(d);
    ui.watchFor(c.said);
    ui.feed({"Esc"});
    EXPECT_TRUE(TellNoTraceStore(d)) << c.storeKb;
    EXPECT_TRUE(ui.saw(c.said)) << c.said;
  }
  // 16 KB is the smallest size that yields a store, so TellNoTraceStore has nothing to tell and
  // returns false.
  testing::TraceFixture ui;
  ui.d().traceStore.sizeKb = 16;
  ReserveTraceStore(ui.d());
  EXPECT_FALSE(TellNoTraceStore(ui.d())) << "16 KB is a store";
}

}  // namespace
}  // namespace durnax

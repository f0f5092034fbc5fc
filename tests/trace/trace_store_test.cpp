#include <gtest/gtest.h>

#include <vector>

#include "app/durnax.h"
#include "app/program.h"
#include "store/xms_store.h"
#include "tests/harness/ui_fixture.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

TEST(TraceStoreTest, ClearingEmptiesEveryPageAndTheRingsFirstHalfAndKeepsTheCapture) {
  testing::UiFixture ui;
  Durnax& d = ui.d();
  ReserveTraceStore(d);
  TraceStoreState& s = d.traceStore;
  ASSERT_NE(s.handle, 0);
  const std::vector<std::uint8_t> junk(s.sizeBytes, 0x5A);
  XmsStore(d, junk.data(), s.handle, 0, s.sizeBytes);
  d.link.TraceRing[5] = TraceRecord{7, 8, 9};
  d.link.TraceRing[1500] = TraceRecord{7, 8, 9};
  d.link.TraceRingIndex = 77;
  s.writePos = 16384;
  for (bool capture : {true, false}) {
    d.config.CaptureFlag = capture;
    ClearTraceStore(d);
    EXPECT_EQ(d.config.CaptureFlag, capture);
  }
  std::vector<std::uint8_t> back(s.sizeBytes, 1);
  XmsLoad(d, back.data(), s.handle, 0, s.sizeBytes);
  EXPECT_EQ(back, std::vector<std::uint8_t>(s.sizeBytes, 0));
  EXPECT_EQ(s.writePos, 0u);
  EXPECT_EQ(d.link.TraceRingIndex, 0);
  EXPECT_EQ(d.link.TraceRing[5], TraceRecord{});
  EXPECT_EQ(d.link.TraceRing[1500], (TraceRecord{7, 8, 9})) << "the second half is not touched";
}

}  // namespace
}  // namespace durnax

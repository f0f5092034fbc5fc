/*
 * Tests the extended-memory store against the simulated machine that StoreFixture provides. Each
 * test allocates through the store's context, then checks the store's own handle list and also the
 * simulated driver's block count. A failure the driver reports (a bad handle, or a bad move size
 * or offset) prints a code and text, sounds a tone and leaves no block held. Running out of memory
 * refuses only that request. The move descriptor's byte layout is checked on its own.
 */
#include "store/xms_store.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/harness/floor_fixture.h"

namespace durnax {
namespace {

using testing::StoreFixture;

TEST(XmsStore, FreeingTheMiddleHandleKeepsTheOthersInOrder) {
  StoreFixture f;
  StoreContext& d = f.d();
  // The fixture may already hold handles, so positions are taken relative to this count.
  int before = d.xms.xmsHandleCount;
  std::uint16_t a = XmsAllocate(d, 4), b = XmsAllocate(d, 4), c = XmsAllocate(d, 4);
  ASSERT_TRUE(a && b && c);
  XmsFree(d, b);
  EXPECT_EQ(d.xms.xmsHandleCount, before + 2);
  // The list is read from index 1, so a stands at before + 1. c moves down from before + 3 into
  // b's place, which shows that freeing closes the gap.
  EXPECT_EQ(d.xms.xmsHandles[before + 1], a);
  EXPECT_EQ(d.xms.xmsHandles[before + 2], c);
  EXPECT_EQ(f.machine().xms.block(b), nullptr);
}

TEST(XmsStore, StoreAndLoadRoundTripThroughABlock) {
  StoreFixture f;
  StoreContext& d = f.d();
  std::uint16_t h = XmsAllocate(d, 1);
  std::uint8_t out[8] = {1, 2, 3, 4, 5, 6, 7, 8}, in[8] = {};
  // A zero xmsLastError afterwards shows that neither move was refused.
  XmsStore(d, out, h, 100, 8);
  XmsLoad(d, in, h, 100, 8);
  EXPECT_EQ(0, std::memcmp(out, in, 8));
  EXPECT_EQ(d.xms.xmsLastError, 0);
}

// The store with blocks held as the floors above hold theirs: a screen saved behind a window
// and a trace store.
void HoldBlocks(StoreContext& d) {
  ASSERT_NE(XmsAllocate(d, 64), 0);
  ASSERT_NE(XmsAllocate(d, 256), 0);
}

TEST(XmsStore, DriverErrorReportsCodeAndTextAndReleasesEveryBlock) {
  StoreFixture f(2048);
  StoreContext& d = f.d();
  HoldBlocks(d);
  // Taken before the failure: the release line names this count, not the zero left afterwards.
  int held = d.xms.xmsHandleCount;
  ASSERT_GT(held, 0);
  f.machine().speaker.clearLog();
  XmsFree(d, 0x7777);  // no such block
  EXPECT_EQ(d.xms.xmsHandleCount, 0);
  EXPECT_EQ(f.machine().xms.blockCount(), 0u);
  std::string first = "XMS-Error 162 :  no valid handle";
  // Rows 1 to 3 of the report are the error line, a blank row and the first release line.
  EXPECT_EQ(f.row(1).substr(0, first.size()), first);
  EXPECT_EQ(f.row(2).find_first_not_of(' '), std::string::npos);
  std::string released = "Handle no.1 of " + std::to_string(held) + " released.";
  EXPECT_EQ(f.row(3).substr(0, released.size()), released);
  // The report sounds 1000 Hz for 100 ms.
  const auto& log = f.machine().speaker.log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].hz, 1000u);
  EXPECT_EQ(log[1].time - log[0].time, Millis(100));
}

// Memory running out is no driver failure: whatever asked goes without, and every block
// held (screens saved behind windows, the trace store) stays.
TEST(XmsStore, AllocationRefusedForLackOfMemoryLeavesEveryOtherBlock) {
  StoreFixture f(2048);
  StoreContext& d = f.d();
  HoldBlocks(d);
  const int held = d.xms.xmsHandleCount;
  ASSERT_GT(held, 0);
  const auto handles = d.xms.xmsHandles;
  const std::size_t blocks = f.machine().xms.blockCount();
  f.machine().speaker.clearLog();
  f.watchFor("not enough ext. memory");
  d.screen.writeLine("the screen behind");
  // A snapshot of the screen shows that the refusal's message is taken away again.
  const TextVideo before = f.machine().video;
  // The store's count, its handle list and the driver's blocks are then compared with the copies
  // taken above.
  EXPECT_EQ(XmsAllocate(d, 60000), 0);
  EXPECT_EQ(d.xms.xmsHandleCount, held);
  EXPECT_EQ(d.xms.xmsHandles, handles);
  EXPECT_EQ(f.machine().xms.blockCount(), blocks);
  // The line stands for the tone's second; then the screen is as it was.
  EXPECT_TRUE(f.saw("not enough ext. memory"));
  EXPECT_EQ(f.machine().video.memory, before.memory);
  EXPECT_EQ(f.machine().video.cursorRow, before.cursorRow);
  EXPECT_EQ(d.xms.xmsLastError, xms_error::kNoMemory);
  // Only the refusal's tone: 1000 Hz for a second.
  const auto& log = f.machine().speaker.log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].hz, 1000u);
  EXPECT_EQ(log[1].time - log[0].time, Millis(1000));

  // With nothing left at all, asking how much is left is no failure either.
  std::uint16_t largest = 0, total = 0;
  XmsQueryFree(d, largest, total);
  ASSERT_GT(largest, 0);
  // Taking exactly the largest free piece uses up the memory, so the next query reports zero for
  // both values.
  ASSERT_NE(XmsAllocate(d, largest), 0);
  const int full = d.xms.xmsHandleCount;
  XmsQueryFree(d, largest, total);
  EXPECT_EQ(largest, 0);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(d.xms.xmsHandleCount, full);
  EXPECT_FALSE(f.screenHas("XMS-Error"));
}

TEST(XmsStore, MovesTheDriverRefusesAreReportedWithTheirTexts) {
  struct Case {
    std::uint32_t offset, length;
    const char* line;
  };
  const Case cases[] = {
      {0, 3, "XMS-Error 167 :  no correct size for MOVE"},
      {2000, 2, "XMS-Error 166 :  Destination offset not valid"},
  };
  for (const auto& c : cases) {
    // A fresh fixture for each case, since each report leaves no handle behind.
    StoreFixture f;
    StoreContext& d = f.d();
    std::uint16_t h = XmsAllocate(d, 1);
    std::uint8_t data[4] = {};
    XmsStore(d, data, h, c.offset, c.length);
    EXPECT_EQ(f.row(1).substr(0, std::string(c.line).size()), c.line) << c.line;
    EXPECT_EQ(d.xms.xmsHandleCount, 0);
  }
}

TEST(XmsStore, ThirtyThirdBlockIsRefusedAndGivenBack) {
  StoreFixture f;
  StoreContext& d = f.d();
  while (d.xms.xmsHandleCount < ExtendedMemoryStore::kMaxHandles) ASSERT_NE(XmsAllocate(d, 1), 0);
  std::size_t blocks = f.machine().xms.blockCount();
  EXPECT_EQ(XmsAllocate(d, 1), 0);
  // The refused request leaves no driver block behind.
  EXPECT_EQ(f.machine().xms.blockCount(), blocks);
  XmsFreeAll(d);
  EXPECT_EQ(d.xms.xmsHandleCount, 0);
  EXPECT_EQ(f.machine().xms.blockCount(), 0u);
}

TEST(XmsMoveBlock, SixteenBytesInDriverOrder) {
  // Each field is written low byte first, in order: 0x01020304 becomes 04 03 02 01 and 0x0506
  // becomes 06 05, giving 4 + 2 + 4 + 2 + 4 = 16 bytes.
  XmsMoveBlock m{0x01020304, 0x0506, 0x0708090A, 0x0B0C, 0x0D0E0F10};
  auto b = m.encode();
  const std::array<std::uint8_t, 16> want = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x0A, 0x09,
                                             0x08, 0x07, 0x0C, 0x0B, 0x10, 0x0F, 0x0E, 0x0D};
  EXPECT_EQ(b, want);
  auto back = XmsMoveBlock::decode(b);
  EXPECT_EQ(back.destOffset, m.destOffset);
  EXPECT_EQ(back.sourceHandle, m.sourceHandle);
}

}  // namespace
}  // namespace durnax

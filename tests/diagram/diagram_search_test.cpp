/*
 * Tests how diagram data is found in a ring of trace pages. PrepareDiagramData locates the span
 * from the oldest page holding data to the newest, plus each pane's start page. NextOfVariable,
 * PrevOfVariable, NextOfPane and FindPaneStart then walk records from the read position across
 * page boundaries. They report through shared diagram state: recordFound, foundValue, foundTime
 * and dataEndReached. Tests that place the read position by hand load its page with LoadPage
 * first. Others check that searches stop at the data's ends, cope with bad start pages, a stale
 * range or no store, and that panes are set up correctly.
 */
#include "diagram/diagram_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/diagram_context.h"
#include "store/xms_store.h"
#include "tests/trace/trace_store_fixture.h"
#include "trace/trace_pages.h"

namespace durnax {
namespace {

constexpr std::uint32_t kPage = kTracePageBytes;

// A store of four pages, oldest first at 2 x kPage: that page empty, the next two full, the
// newest with ten records and a record of variable 11 as its very last. Data record n has
// variable 3, 5 or 7 in turn and the time 1000 + 10 n.
class DiagramSearchTest : public ::testing::Test {
 protected:
  DiagramSearchTest() : fx(32) {
    // With the write position on page 2, that page is the oldest in ring order and pages 3, 0 and
    // 1 follow it.
    d().traceStore.writePos = 2 * kPage;
    int n = 0;
    // Pages are filled in ring order, so n, and with it the time, grows without a break. Page 3 x
    // kPage holds records 0 to 1023, page 0 holds 1024 to 2047, and page kPage holds 2048 to 2057.
    for (std::uint32_t page : {3 * kPage, 0u, kPage}) {
      std::vector<TraceRecord> records(kTraceRingHalf);
      const int count = page == kPage ? 10 : kTraceRingHalf;
      for (int i = 0; i < count; ++i, ++n) records[i] = Record(n);
      if (page == kPage) records[kTraceRingHalf - 1] = TraceRecord{11, -2, 99999};
      Write(page, records);
    }
  }

  static TraceRecord Record(int n) {
    constexpr std::uint16_t kVariables[] = {3, 5, 7};
    return TraceRecord{kVariables[n % 3], static_cast<std::int16_t>(n),
                       static_cast<std::uint32_t>(1000 + 10 * n)};
  }

  void Write(std::uint32_t page, const std::vector<TraceRecord>& records) {
    std::vector<std::uint8_t> bytes;
    for (const TraceRecord& r : records) {
      const auto b = EncodeTraceRecord(r);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    // Each call writes one whole page, kPage bytes, at that page's offset in the store.
    XmsStore(d(), bytes.data(), d().traceStore.handle, page, kPage);
  }

  Durnax& d() { return fx.d(); }
  TraceDataRange& range() { return d().trace.data; }
  DiagramState& s() { return d().diagram; }

  testing::TraceStoreFixture fx;
};

TEST_F(DiagramSearchTest, PreparingFindsTheDataFromTheOldestPageWithDataToTheNewest) {
  d().link.TraceRingIndex = 0;
  s().paneCount = 1;
  InitPane(d(), 1);
  s().panes[1].timeStart = 10 * 1500;  // record 1500 lies on the middle page of data
  PrepareDiagramData(d());
  // The empty page at 2 x kPage is skipped, so the data starts at index 0 of the page after it.
  EXPECT_EQ(range().dataStart, (StorePos{3 * kPage, 0}));
  EXPECT_EQ(range().dataEnd, (StorePos{kPage, 1023}));
  EXPECT_EQ(s().dataStartTime, 1000);
  EXPECT_EQ(s().panes[0].startPage, 3 * kPage);
  // Pane times count from dataStartTime: 15000 means time 16000, which is record 1500. Page 0
  // starts at 11240, which is before that. Page kPage starts with record 2048 at 21480, which is
  // not before it.
  EXPECT_EQ(s().panes[1].startPage, kPage) << "the first page whose first time is not before it";
}

TEST_F(DiagramSearchTest, ForwardAndBackwardSearchesMeetTheSameRecordAcrossPages) {
  PrepareDiagramData(d());
  range().readPos = StorePos{3 * kPage, 1022};
  LoadPage(d(), 3 * kPage);
  NextOfVariable(d(), 3);  // 1023 is the next record of variable 3 (1023 % 3 == 0)
  EXPECT_TRUE(s().recordFound);
  EXPECT_EQ(s().foundValue, 1023);
  EXPECT_EQ(s().foundTime, 1000 + 10 * 1023);
  NextOfVariable(d(), 3);
  EXPECT_EQ(s().foundValue, 1026) << "over the page boundary";
  // After a forward find, the read position stands one past the record: 1026 is index 2 of page 0.
  EXPECT_EQ(range().readPos, (StorePos{0, 3}));
  PrevOfVariable(d(), 3);
  EXPECT_EQ(s().foundValue, 1026) << "right after a forward search, the same record";
  PrevOfVariable(d(), 3);
  EXPECT_EQ(s().foundValue, 1023) << "back over the page boundary";
  EXPECT_EQ(range().readPos.page, 3 * kPage);
}

TEST_F(DiagramSearchTest, SearchesStopAtTheEndsOfTheData) {
  PrepareDiagramData(d());
  // The last record of the data is examined and ends the search, found or not.
  for (int v : {11, 12}) {
    range().readPos = StorePos{kPage, 1023};
    LoadPage(d(), kPage);
    NextOfVariable(d(), v);
    EXPECT_EQ(s().recordFound, v == 11);
    EXPECT_TRUE(s().dataEndReached);
  }
  // The pass for 12 found nothing and left foundValue as the find of 11 set it.
  EXPECT_EQ(s().foundValue, -2) << "sign-extended";
  // Backward, the first record of the data ends it; nothing before it is read.
  range().readPos = StorePos{3 * kPage, 2};
  LoadPage(d(), 3 * kPage);
  PrevOfVariable(d(), 11);
  EXPECT_FALSE(s().recordFound);
  EXPECT_TRUE(s().dataEndReached);
  // Passing the first record backward leaves the index at -1, one before it.
  EXPECT_EQ(range().readPos, (StorePos{3 * kPage, -1}));
  // Searched again from beyond either end, the search stays there: the pages past the data's
  // end hold its oldest records and those before its start its newest.
  PrevOfVariable(d(), 11);
  EXPECT_FALSE(s().recordFound) << "not the record at the very end";
  EXPECT_TRUE(s().dataEndReached);
  EXPECT_EQ(range().readPos, (StorePos{3 * kPage, -1}));
  range().readPos = StorePos{kPage, 1023};
  LoadPage(d(), kPage);
  NextOfVariable(d(), 11);
  // From the last record, a record of 3 lies only on the oldest page, which the walk could reach
  // just by wrapping around the ring.
  NextOfVariable(d(), 3);
  EXPECT_FALSE(s().recordFound) << "not the first record of the data";
  EXPECT_TRUE(s().dataEndReached);
  EXPECT_EQ(range().readPos.page, kPage);
}

TEST_F(DiagramSearchTest, APanesCurvesMatchByTheLowByteOfTheVariableNumber) {
  Write(2 * kPage, std::vector<TraceRecord>(kTraceRingHalf));
  std::vector<TraceRecord> page(kTraceRingHalf);
  page[0] = TraceRecord{256, 1, 1};         // low byte 0: never a curve's, not even an empty one
  page[1] = TraceRecord{0x0200 | 5, 2, 2};  // variable 5 with a high byte
  page[2] = TraceRecord{7, 3, 3};           // in curves 2 and 4: the higher one
  page[3] = TraceRecord{9, 4, 4};
  Write(3 * kPage, page);
  PrepareDiagramData(d());
  DiagramPane pane;
  // Slot 0 is left at 0. Curves 1 to 4 follow, and variable 7 fills two of them.
  pane.curves = {0, 5, 7, 0, 7};
  range().readPos = range().dataStart;
  LoadPage(d(), range().readPos.page);
  struct Step {
    std::int32_t value;
    int curve;
  };
  // Record 256 is passed over, 0x0205 matches curve 1 through its low byte, and 7 reports curve 4.
  for (const Step& step : {Step{2, 1}, Step{3, 4}}) {
    int curve = 0;
    NextOfPane(d(), pane, curve);
    ASSERT_TRUE(s().recordFound);
    EXPECT_EQ(s().foundValue, step.value);
    EXPECT_EQ(curve, step.curve);
  }
}

TEST_F(DiagramSearchTest, APaneStartsJustBeforeTheLastRecordLeftOfItsEdge) {
  s().paneCount = 1;
  InitPane(d(), 1);
  DiagramPane& pane = s().panes[1];
  pane.timeStart = 10 * 1500 + 5;  // between records 1500 and 1501
  PrepareDiagramData(d());
  // Record 1500 has variable 3 (1500 % 3 == 0) at time 16000, the last one before the edge at
  // 16005. Record 1501 comes at 16010.
  FindPaneStart(d(), pane, 3);
  EXPECT_TRUE(s().recordFound);
  EXPECT_EQ(s().foundValue, 1500) << "1500 is the last record of 3 before the edge";
  NextOfVariable(d(), 3);
  EXPECT_EQ(s().foundValue, 1500) << "the curve's first point lies left of the edge";

  // Record 0 has relative time 0, which is at the edge, not before it.
  pane.timeStart = 0;  // nothing of variable 3 lies before the first record
  // The start page has to be found again after timeStart changes, before FindPaneStart uses it.
  FindPaneStartPage(d(), 1);
  FindPaneStart(d(), pane, 3);
  EXPECT_TRUE(s().dataEndReached);
  EXPECT_EQ(range().readPos, (StorePos{3 * kPage, -1})) << "stopped at the first record";
}

TEST_F(DiagramSearchTest, AStartPageThatIsNoPageOfTheStoreStartsAtTheData) {
  PrepareDiagramData(d());
  DiagramPane pane = s().panes[0];
  pane.timeStart = 10 * 20;
  // These are an offset inside a page, a page beyond the four in the store, and the largest
  // offset. Each must still leave the read position on a page boundary inside the store.
  for (std::uint32_t page : {kPage + 3, 40 * kPage, 0xFFFFFFFFu}) {
    pane.startPage = page;
    FindPaneStart(d(), pane, 5);
    EXPECT_LT(range().readPos.page, d().traceStore.sizeBytes);
    EXPECT_EQ(range().readPos.page % kPage, 0u);
  }
}

TEST_F(DiagramSearchTest, ARangeThatNoLongerMatchesTheStoreStillEndsEverySearch) {
  PrepareDiagramData(d());
  // Moving the range off page boundaries makes it disagree with the store. Every search must still
  // end with nothing found rather than run on.
  range().dataStart = StorePos{kPage + 4, 0};
  range().dataEnd = StorePos{kPage + 4, 1023};
  range().readPos = StorePos{0, 0};
  LoadPage(d(), 0);
  NextOfVariable(d(), 99);
  EXPECT_FALSE(s().recordFound);
  EXPECT_TRUE(s().dataEndReached);
  PrevOfVariable(d(), 99);
  EXPECT_FALSE(s().recordFound);
  EXPECT_TRUE(s().dataEndReached);
  FindPaneStart(d(), s().panes[0], 3);  // every record of 3 lies at or after its edge
  EXPECT_FALSE(s().recordFound);
  EXPECT_TRUE(s().dataEndReached);
}

TEST(DiagramSearchNoStoreTest, WithoutAStoreBlockSearchesFindNothingAndEnd) {
  testing::UiFixture ui;
  Durnax& d = ui.d();
  ASSERT_EQ(d.traceStore.handle, 0);
  ResetDiagram(d);
  d.diagram.paneCount = 1;
  InitPane(d, 1);
  d.diagram.panes[1].curves[1] = 3;
  d.diagram.panes[1].startPage = 5 * kPage;
  PrepareDiagramData(d);
  int curve = 0;
  NextOfVariable(d, 3);
  EXPECT_FALSE(d.diagram.recordFound);
  EXPECT_TRUE(d.diagram.dataEndReached);
  PrevOfVariable(d, 3);
  EXPECT_FALSE(d.diagram.recordFound);
  NextOfPane(d, d.diagram.panes[1], curve);
  EXPECT_FALSE(d.diagram.recordFound);
  FindPaneStart(d, d.diagram.panes[1], 3);
  EXPECT_FALSE(d.diagram.recordFound);
  // By the end, the start page of 5 x kPage set above reads 0.
  EXPECT_EQ(d.diagram.panes[1].startPage, 0u);
}

TEST(DiagramPaneTest, NewPanesTakePaneZerosTimeAxisAndTheirShareOfTheScreen) {
  testing::UiFixture ui;
  Durnax& d = ui.d();
  ResetDiagram(d);
  DiagramPane& t = d.diagram.panes[0];
  t.timeStart = 100;
  t.timeEnd = 900;
  t.timeStep = 50;
  t.timeUnit = 1;
  d.diagram.paneCount = 3;
  DiagramPane& p = d.diagram.panes[2];
  p.curves = {0, 4, 5, 6, 7};
  p.curveBits = {0, 1, 2, 3, 4};
  p.paneMode = kPaneXy;
  InitPane(d, 2);
  EXPECT_EQ(p.timeStart, 100);
  EXPECT_EQ(p.timeEnd, 900);
  EXPECT_EQ(p.timeStep, 50);
  EXPECT_EQ(p.timeUnit, 1);
  EXPECT_EQ(p.paneMode, kPaneOverTime);
  // Pane 2 starts one share below the 20 top rows: 20 + 146 = 166. It ends 145 rows lower, so
  // neighbouring panes do not overlap.
  EXPECT_EQ(p.top, 146 + 20);  // (479 - 40) div 3 = 146
  EXPECT_EQ(p.bottom, 146 + 20 + 145);
  EXPECT_EQ(p.yMax, Real6(100));
  EXPECT_EQ(p.yStep, Real6(25));
  EXPECT_EQ(p.curves, (std::array<std::int16_t, 5>{}));
  EXPECT_EQ(p.curveBits, (std::array<std::uint16_t, 5>{0, 1, 2, 3, 4})) << "kept";
  InitPane(d, 5);  // no such pane: nothing happens, nothing is written
  InitPane(d, -1);
}

TEST(DiagramPaneTest, CurvesCountWhenTheirVariableHasAName) {
  testing::UiFixture ui;
  Durnax& d = ui.d();
  d.config.variableDefs[4].name = "Speed";
  d.config.variableDefs[5].name = "";
  DiagramPane p;
  // Slot 3 holds 0, and slot 4 holds variable 300, past the variable table.
  p.curves = {0, 4, 5, 0, 300};
  EXPECT_TRUE(CurveDefined(d, p, 1));
  EXPECT_FALSE(CurveDefined(d, p, 2));
  EXPECT_FALSE(CurveDefined(d, p, 3));
  EXPECT_FALSE(CurveDefined(d, p, 4)) << "a number beyond the table";
  EXPECT_FALSE(CurveDefined(d, p, 0));
}

}  // namespace
}  // namespace durnax

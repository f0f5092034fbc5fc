#include "ui/windows.h"

#include <gtest/gtest.h>

#include "lists/list_state.h"
#include "tests/harness/floor_fixture.h"
#include "ui/screen.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;

TEST(Windows, FrameTitleKeyBarAndShadow) {
  UiFloorFixture f;
  UiContext& d = f.d();
  DrawBackground(d);
  OpenWindow(d, 10, 5, 30, 9, colour::kWhite, colour::kCyan, true, "Ti", "a~b~c", kSingleFrame);
  EXPECT_EQ(f.row(5).substr(9, 21),
            "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Ti \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(f.row(9).substr(9, 6),
            "\xC0\xC4"
            "abc\xC4");
  EXPECT_EQ(f.machine().video.attribute(12, 9), 0x3F);  // "a" in the window's colours
  EXPECT_EQ(f.machine().video.attribute(13, 9), 0x3E);  // "b" highlighted yellow
  EXPECT_EQ(f.machine().video.attribute(14, 9), 0x3F);
  // Two-column shadow right of the frame, one row below it from x1 + 2 on.
  EXPECT_EQ(f.machine().video.attribute(31, 6), 0x00);
  EXPECT_EQ(f.machine().video.attribute(32, 6), 0x07);
  EXPECT_EQ(f.machine().video.attribute(11, 10), 0x17);
  EXPECT_EQ(f.machine().video.attribute(12, 10), 0x07);
  EXPECT_EQ(f.machine().video.attribute(32, 10), 0x07);
  EXPECT_EQ(f.machine().video.attribute(33, 10), 0x17);
}

TEST(Windows, ShadowWidthFollowsTheRightEdgeAndBottomRow) {
  struct Case {
    int x2, y2;
    bool secondColumn, bottom;
  };
  for (Case c : {Case{78, 10, true, true}, Case{79, 10, false, true}, Case{60, 25, true, false}}) {
    UiFloorFixture f;
    UiContext& d = f.d();
    DrawBackground(d);
    OpenWindow(d, 40, c.y2 - 3, c.x2, c.y2, colour::kWhite, colour::kCyan, true, "", "",
               kSingleFrame);
    EXPECT_EQ(f.machine().video.attribute(c.x2 + 1, c.y2 - 1), 0x00);
    if (c.x2 + 2 <= 80) {
      EXPECT_EQ(f.machine().video.attribute(c.x2 + 2, c.y2 - 1) == 0x07, c.secondColumn);
    }
    if (c.y2 < 25) {
      EXPECT_EQ(f.machine().video.attribute(45, c.y2 + 1), 0x07);
    }
  }
}

TEST(Windows, EmptyTitleShowsTwoBlanksAndRedWindowsHaveNoKeyBar) {
  UiFloorFixture f;
  UiContext& d = f.d();
  OpenWindow(d, 10, 5, 20, 8, colour::kLightGrey, colour::kRed, true, "", "KEYS", kSingleFrame);
  EXPECT_EQ(f.row(5).substr(9, 11), "\xDA\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(f.row(8).find("KEYS"), std::string::npos);
}

TEST(Windows, ClosingRestoresTheScreenByteForByteAndOneExtraCloseRepeatsTheOutermost) {
  UiFloorFixture f;
  UiContext& d = f.d();
  DrawBackground(d);
  auto background = f.machine().video.memory;
  OpenWindow(d, 5, 5, 40, 15, colour::kWhite, colour::kCyan, true, "One", "", kDoubleFrame);
  auto withFirst = f.machine().video.memory;
  OpenWindow(d, 20, 8, 60, 20, colour::kWhite, colour::kBlue, true, "Two", "", kSingleFrame);
  CloseWindow(d);
  EXPECT_EQ(f.machine().video.memory, withFirst);
  CloseWindow(d);
  EXPECT_EQ(f.machine().video.memory, background);
  f.machine().video.memory.fill(0x41);
  CloseWindow(d);
  EXPECT_EQ(f.machine().video.memory, background);
  EXPECT_EQ(d.ui.screenSaveOffset, 0u);
}

TEST(Windows, WithoutASaveBlockClosingDrawsTheBackgroundAndTheWindowsBelow) {
  UiFloorFixture f(32);  // too little extended memory for the screen-save block
  UiContext& d = f.d();
  ASSERT_EQ(d.ui.screenSaveBlock, 0);
  DrawBackground(d);
  const auto background = f.machine().video.memory;
  OpenWindow(d, 5, 5, 40, 15, colour::kWhite, colour::kCyan, true, "One", "~K~ey", kDoubleFrame);
  const auto withFirst = f.machine().video.memory;
  WriteAt(d, 7, 7, "contents of the first window");
  const std::uint8_t lastError = d.xms.xmsLastError;  // of the failed allocation
  f.machine().speaker.clearLog();

  OpenWindow(d, 20, 8, 60, 20, colour::kWhite, colour::kBlue, true, "Two", "", kSingleFrame);
  d.screen.gotoXY(3, 4);
  d.screen.textColor(colour::kYellow);
  const std::uint8_t colours = d.screen.textAttr();
  CloseWindow(d);
  // The first window's frame stands again; its contents are gone with the screen. The
  // colours and the cursor stay as the caller left them, as after a restored screen.
  EXPECT_EQ(f.machine().video.memory, withFirst);
  EXPECT_EQ(d.screen.textAttr(), colours);
  EXPECT_EQ(d.screen.whereX(), 3);
  EXPECT_EQ(d.screen.whereY(), 4);
  CloseWindow(d);
  EXPECT_EQ(f.machine().video.memory, background);
  CloseWindow(d);  // one more than were opened
  EXPECT_EQ(f.machine().video.memory, background);
  // No driver error report, no tone.
  EXPECT_EQ(d.xms.xmsLastError, lastError);
  EXPECT_TRUE(f.machine().speaker.log().empty());
  EXPECT_FALSE(f.screenHas("XMS-Error"));
}

TEST(Windows, ParkedLineBufferComesBackAndItsBlockIsFreed) {
  UiFloorFixture f;
  UiContext& d = f.d();
  d.ui.setLine(0, "first");
  d.ui.setLine(600, "last");
  int held = d.xms.xmsHandleCount;
  std::uint16_t h = ParkLineBuffer(d);
  ASSERT_NE(h, 0);
  d.ui.clearLines();
  RestoreLineBuffer(d, h);
  EXPECT_EQ(d.ui.line(0), "first");
  EXPECT_EQ(d.ui.line(600), "last");
  EXPECT_EQ(d.xms.xmsHandleCount, held);
  RestoreLineBuffer(d, 0);  // a failed park restores nothing
  EXPECT_EQ(d.ui.line(0), "first");
}

// Parked in extended memory or, without a block for them, kept in a copy: the caller's lines
// come back into lineBuffer's own storage when the screen over it returns, on any of its
// ways out, so that a list still showing them reads its own lines and no freed memory.
TEST(Windows, SavedLinesComeBackInPlaceOnEveryReturn) {
  for (std::uint32_t xmsKb : {16384u, 64u}) {
    SCOPED_TRACE(xmsKb);
    UiFloorFixture f(xmsKb);
    UiContext& d = f.d();
    d.ui.setLine(0, "caller");
    d.ui.setLine(600, "last");
    const ListItems items = LineBufferItems(d.ui);
    const std::uint8_t* storage = d.ui.lineBuffer.data();
    const int held = d.xms.xmsHandleCount;
    for (bool early : {true, false}) {
      SCOPED_TRACE(early);
      [&] {
        SavedLineBuffer saved(d);
        d.ui.clearLines();
        d.ui.setLine(0, "screen over it");
        if (early) return;
        d.ui.setLine(600, "more");
      }();
      EXPECT_EQ(d.ui.lineBuffer.data(), storage);
      EXPECT_EQ(items.line(0), "caller");
      EXPECT_EQ(items.line(600), "last");
      EXPECT_LE(d.xms.xmsHandleCount, held) << "no parking block left behind";
    }
  }
}

TEST(Screen, HeaderLineEndsInColumn78AndKeepsAttributes) {
  // The right part of the title line is the configuration floor's.
  testing::ConfigFixture f;
  ConfigContext& d = f.d();
  DrawBackground(d);
  d.config.projectName = "TRUCK12";
  d.config.configName = "V1.2";
  DrawHeaderLine(d);
  std::string t = "Project: <TRUCK12>    SW: <V1.2>";
  EXPECT_EQ(f.row(1).substr(78 - t.size(), t.size()), t);
  EXPECT_EQ(f.row(1)[78], ' ');
  EXPECT_EQ(f.row(1).substr(2, 12), "DURNAX V2.05");
  EXPECT_EQ(f.machine().video.attribute(60, 1), 0x70);
}

}  // namespace
}  // namespace durnax

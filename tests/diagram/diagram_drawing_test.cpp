#include "diagram/diagram_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "diagram/diagram_search.h"
#include "graphics/title_bar.h"
#include "tests/diagram/drawing_fixture.h"
#include "tests/harness/pixel_box.h"

namespace durnax {
namespace {

using testing::ColourBox;
using testing::DrawingFixture;
using testing::PixelBox;

// One pane fills rows 20 to 458; its plotting area starts at x = 50.
constexpr int kTop = 20;
constexpr int kBottom = 458;
constexpr int kHeight = kBottom - kTop;
constexpr std::uint8_t kGrey = 7, kBlue = 1, kWhite = 15, kCurve1 = 10, kCurve2 = 11;
constexpr PixelBox kPlotArea{50, kTop + 20, 638, kBottom - 1};  // below the legends
constexpr PixelBox kPaneArea{0, kTop, 639, kBottom};

Real6 R(double x) {
  return Real6::FromDouble(x);
}

TEST(PaneScalingTest, RowsAndColumnsOfValuesAndTimes) {
  DrawingFixture f;
  f.onePane(-50, 50, 25, 19);
  const PaneScale s = PaneScaling(f.d(), f.pane());
  EXPECT_EQ(s.height, kHeight);
  struct Row {
    double value;
    int y;
  };
  for (const Row& r :
       std::vector<Row>{{-50, 0}, {0, 219}, {50, 438}, {10, 263}, {1e9, 32000}, {-1e9, -32000}})
    EXPECT_EQ(ValueToY(R(r.value), s), r.y) << r.value;

  // 19 time units over 589 pixels: 31 pixels each, from the pane's left edge.
  const std::int32_t start = 1000;
  EXPECT_EQ(TimeToX(s, start + 4, start), 124);
  f.pane().timeStart = 10;
  f.pane().timeEnd = 29;
  const PaneScale later = PaneScaling(f.d(), f.pane());
  EXPECT_EQ(TimeToX(later, start + 10, start), 0);
  EXPECT_EQ(TimeToX(later, start + 9, start), -31);
  EXPECT_EQ(TimeToX(later, start + 2000000000, start), 32000) << "limited like the rows";

  f.pane().paneMode = kPaneXy;
  f.pane().xMin = -10;
  f.pane().xMax = 9;
  const PaneScale xy = PaneScaling(f.d(), f.pane());
  EXPECT_EQ(ValueToX(xy, 0), 310);
  EXPECT_EQ(ValueToX(xy, -10), 0);
}

TEST(PaneScalingTest, AnEmptyRangeNeitherDividesByZeroNorEscapesTheLimit) {
  DrawingFixture f;
  f.onePane(5, 5, 1, 0);
  const PaneScale s = PaneScaling(f.d(), f.pane());
  EXPECT_EQ(ValueToY(R(6), s), 32000);
  EXPECT_EQ(ValueToY(R(4), s), -32000);
  EXPECT_LE(TimeToX(s, 7, 0), 32000);
}

class DiagramPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.define(1, "SPEED", 1.0, 0.0, "rpm");
    f.define(2, "TORQUE");
  }
  // The rows of colour `c` in the column x.
  std::set<int> rowsOf(std::uint8_t c, int x) {
    std::set<int> rows;
    for (int y = kTop + 1; y < kBottom; ++y)
      if (f.px(x, y) == c) rows.insert(y);
    return rows;
  }
  std::set<int> columnsOf(std::uint8_t c, int y) {
    std::set<int> columns;
    for (int x = 51; x < 639; ++x)
      if (f.px(x, y) == c) columns.insert(x);
    return columns;
  }
  // The outline of a marker in colour c around the point (x, y) of the screen.
  void expectMarker(int x, int y, std::uint8_t c) {
    for (auto [dx, dy] : {std::pair{-1, -1}, {2, -1}, {-1, 2}, {2, 2}})
      EXPECT_EQ(f.px(x + dx, y + dy), c) << "marker corner of (" << x << "," << y << ")";
  }

  DrawingFixture f;
};

TEST_F(DiagramPictureTest, TheZeroLineOfOnePaneFromMinus50To50LiesAtRow239) {
  f.record({});
  f.onePane(-50, 50, 25, 19);
  for (bool grid : {false, true}) {
    f.d().diagram.gridOn = grid;
    f.redraw();
    EXPECT_EQ(f.px(50, 239), kGrey);
    EXPECT_EQ(f.px(639, 239), kGrey);
    // The grid line at the value 0 is white over the zero line.
    EXPECT_EQ(f.px(300, 239), grid ? kWhite : kGrey) << grid;
    EXPECT_EQ(f.px(50 + 31 * 8, 300), grid ? kBlue : std::uint8_t{8}) << "the time grid";
  }
}

TEST_F(DiagramPictureTest, GridLinesOrTicksAtTheStepsBetweenTheFrame) {
  f.record({});
  f.onePane(0, 100, 25, 19);
  // 25, 50 and 75 lie on rows 348, 239 and 129; 0 and 100 are the frame. The time axis has
  // a tick at every unit, 31 pixels apart.
  const std::set<int> valueRows{129, 239, 348};
  std::set<int> timeColumns;
  for (int v = 1; v <= 18; ++v) timeColumns.insert(50 + 31 * v);

  f.d().diagram.gridOn = true;
  f.redraw();
  EXPECT_EQ(rowsOf(kBlue, 65), valueRows);
  EXPECT_EQ(columnsOf(kBlue, 300), timeColumns);
  EXPECT_EQ(f.px(0, kTop), kGrey);
  EXPECT_EQ(f.px(639, kBottom), kGrey);

  f.d().diagram.gridOn = false;
  f.redraw();
  EXPECT_TRUE(ColourBox(f.screen(), kBlue, kPaneArea).empty()) << "no grid";
  EXPECT_EQ(rowsOf(kGrey, 52), valueRows) << "ticks across the axis";
  // The time ticks hang from the top edge and stand on the bottom edge, 3 rows long.
  EXPECT_EQ(columnsOf(kGrey, kTop + 3), timeColumns);
  EXPECT_TRUE(columnsOf(kGrey, kTop + 4).empty());
  for (int v : {1, 3, 5}) {  // not labelled
    for (int y = kBottom - 3; y < kBottom; ++y) EXPECT_EQ(f.px(50 + 31 * v, y), kGrey);
    EXPECT_EQ(f.px(50 + 31 * v, kBottom - 4), 8);
  }
}

TEST_F(DiagramPictureTest, WithoutGridTheTimeTicksCrossTheZeroLine) {
  f.record({});
  f.onePane(-50, 50, 25, 19);
  f.d().diagram.gridOn = false;
  f.redraw();
  for (int y = 237; y <= 241; ++y) EXPECT_EQ(f.px(50 + 31 * 3, y), kGrey) << y;
  EXPECT_EQ(f.px(50 + 31 * 3, 236), 8);
  EXPECT_EQ(f.px(50 + 31 * 3, kBottom - 1), 8) << "no tick at the bottom";
}

TEST_F(DiagramPictureTest, MarkersStandAtTheSamplePointsOnlyWhenSwitchedOn) {
  // Samples at 0, 4, 8, 12 and 16 time units (31 pixels each); values on rows 239 - 0.
  f.record({{1, 0, 0}, {2, 99, 1}, {1, 10, 4}, {1, -20, 8}, {1, 30, 12}, {1, -40, 16}});
  f.onePane(-50, 50, 25, 19);
  f.pane().curves[1] = 1;
  f.d().diagram.gridOn = false;
  struct Point {
    int x, y;
  };
  const std::vector<Point> points{{50 + 124, kTop + kHeight - 263},
                                  {50 + 248, kTop + kHeight - 131},
                                  {50 + 372, kTop + kHeight - 350},
                                  {50 + 496, kTop + kHeight - 44}};
  f.d().diagram.markersOn = true;
  f.redraw();
  for (const Point& p : points) expectMarker(p.x, p.y, kCurve1);

  f.d().diagram.markersOn = false;
  f.redraw();
  for (const Point& p : points) {
    EXPECT_EQ(f.px(p.x, p.y), kCurve1);
    int corners = 0;
    for (auto [dx, dy] : {std::pair{-1, -1}, {2, -1}, {-1, 2}, {2, 2}})
      corners += f.px(p.x + dx, p.y + dy) == kCurve1;
    EXPECT_LT(corners, 4) << "no marker at (" << p.x << "," << p.y << ")";
  }
  // The curve runs from the first sample to the last and no further.
  EXPECT_EQ(ColourBox(f.screen(), kCurve1, kPlotArea),
            (PixelBox{50, points[2].y, points.back().x, points.back().y}));
  // Its legend: a line in its colour and the name with the unit.
  EXPECT_EQ(ColourBox(f.screen(), kCurve1, {0, kTop, 639, kTop + 19}),
            (PixelBox{60, kTop + 10, 80, kTop + 10}));
}

TEST_F(DiagramPictureTest, ASecondRecordWithTheSameTimeIsDrawnOneUnitLater) {
  f.record({{3, 0, 0}, {1, 0, 4}, {1, 30, 4}, {1, 30, 8}});
  f.onePane(-50, 50, 25, 19);
  f.pane().curves[1] = 1;
  f.d().diagram.markersOn = true;
  f.redraw();
  expectMarker(50 + 124, 239, kCurve1);
  expectMarker(50 + 155, kTop + kHeight - 350, kCurve1);
}

// Each record that does not lie after the point before it goes one unit past its own time:
// a run of equal stamps draws its second and every later record at that one place.
TEST_F(DiagramPictureTest, RecordsWithOneTimeStampAfterTheFirstAllStandOneUnitLater) {
  f.record({{3, 0, 0}, {1, 0, 4}, {1, 30, 4}, {1, -30, 4}, {1, 20, 4}, {1, 0, 8}});
  f.onePane(-50, 50, 25, 19);
  f.pane().curves[1] = 1;
  f.d().diagram.gridOn = false;
  f.d().diagram.markersOn = true;
  f.redraw();
  // Rows of the values 0, 30, -30 and 20; 31 pixels per time unit.
  const int y0 = kTop + kHeight - 219, y30 = kTop + kHeight - 350, yMinus30 = kTop + kHeight - 88,
            y20 = kTop + kHeight - 307;
  expectMarker(50 + 124, y0, kCurve1);
  for (int y : {y30, yMinus30, y20}) expectMarker(50 + 155, y, kCurve1);
  expectMarker(50 + 248, y0, kCurve1);
  for (int x : {50 + 186, 50 + 217})
    for (int y : {y30, yMinus30, y20})
      EXPECT_NE(f.px(x + 2, y + 2), kCurve1) << "no point at (" << x << "," << y << ")";
}

// A recording shows the same whatever the trace clock read when it began: also when its
// times cross 2^31, where they turn negative as signed numbers, or 2^32, where the clock
// wraps to 0.
TEST_F(DiagramPictureTest, TheCurvesDoNotDependOnWhereTheClockStood) {
  const std::vector<TraceRecord> records{{1, 0, 0},   {2, 99, 1},   {1, 10, 4},  {1, -20, 8},
                                         {1, 30, 12}, {1, -40, 16}, {1, 25, 18}, {1, 5, 30}};
  auto picture = [&](std::uint32_t base, bool markers) {
    f.baseTime = base;
    f.record(records);
    f.onePane(-50, 50, 25, 19);
    f.pane().curves[1] = 1;
    f.pane().timeStart = 2;
    f.pane().timeEnd = 21;
    FindPaneStartPage(f.d(), 1);
    f.d().diagram.markersOn = markers;
    f.redraw();
    return f.screen().planes;
  };
  for (bool markers : {false, true}) {
    const auto expected = picture(DrawingFixture::kBaseTime, markers);
    ASSERT_FALSE(ColourBox(f.screen(), kCurve1, kPlotArea).empty());
    for (std::uint32_t base : {0x7FFFFFFCu, 0x80000000u - 9, 0xFFFFFFFAu, 0xFFFFFFF0u})
      EXPECT_TRUE(picture(base, markers) == expected) << std::hex << base << " " << markers;
  }
}

// One record is one point, shown also without markers, where no line starts from it.
TEST_F(DiagramPictureTest, ASingleRecordShowsItsPoint) {
  f.record({{1, 30, 0}});
  f.onePane(-50, 50, 25, 15);
  f.pane().timeStart = -4;  // the record 124 pixels right of the left edge
  f.pane().curves[1] = 1;
  f.d().diagram.gridOn = false;
  f.d().diagram.markersOn = true;
  f.redraw();
  expectMarker(50 + 124, kTop + kHeight - 350, kCurve1);
  f.d().diagram.markersOn = false;
  f.redraw();
  EXPECT_EQ(ColourBox(f.screen(), kCurve1, kPlotArea),
            (PixelBox{50 + 124, kTop + kHeight - 350, 50 + 124, kTop + kHeight - 350}));
}

TEST_F(DiagramPictureTest, XyCurvesPairCurveOneWithTheOtherCurve) {
  // Curve 1 gives x (5.89 pixels per unit), curve 2 y (4.38 rows per unit).
  f.record({{1, 20, 1}, {2, 10, 1}, {1, 40, 2}, {2, 60, 2}, {1, 80, 3}, {2, 30, 3}});
  f.onePane(0, 100, 25, 19);
  DiagramPane& p = f.pane();
  p.paneMode = kPaneXy;
  p.xMin = 0;
  p.xMax = 100;
  p.xStep = 10;
  p.curves[1] = 1;
  p.curves[2] = 2;
  f.d().diagram.gridOn = false;
  f.d().diagram.markersOn = true;
  f.redraw();
  // The first point joins the next value of curve 1 with the first of curve 2; then values
  // of one time stamp pair up.
  expectMarker(50 + 236, kTop + kHeight - 44, kCurve2);
  expectMarker(50 + 236, kTop + kHeight - 263, kCurve2);
  expectMarker(50 + 471, kTop + kHeight - 131, kCurve2);
  EXPECT_EQ(ColourBox(f.screen(), kCurve2, kPlotArea),
            (PixelBox{50 + 235, kTop + kHeight - 264, 50 + 473, kTop + kHeight - 42}));
  EXPECT_TRUE(ColourBox(f.screen(), kCurve1, kPlotArea).empty()) << "curve 1 is no curve";

  p.curves[2] = 0;
  f.redraw();
  EXPECT_TRUE(ColourBox(f.screen(), kCurve2).empty());
  EXPECT_EQ(ColourBox(f.screen(), kCurve1), (PixelBox{60, kTop + 10, 80, kTop + 10}))
      << "curve 1 alone shows its legend only";
}

TEST_F(DiagramPictureTest, AnInvalidScaleShowsTheFrameAndSaysSo) {
  f.record({{1, 0, 0}, {1, 30, 8}, {1, -30, 16}});
  struct Case {
    const char* what;
    double yMin, yMax, yStep;
    std::int32_t timeStart, timeEnd, timeStep;
    bool xy;
    double xMin, xMax, xStep;
    bool valid;
  };
  const std::vector<Case> cases{
      {"sound", -50, 50, 25, 0, 19, 1, false, 0, 0, 0, true},
      {"time step 0 is laid out afresh", -50, 50, 25, 0, 19, 0, false, 0, 0, 0, true},
      {"a value step too small to change the values", 0x1p60, 0x1p60 + 100 * 0x1p21, 0x1p19, 0, 19,
       1, false, 0, 0, 0, true},
      {"empty value range", 10, 10, 1, 0, 19, 1, false, 0, 0, 0, false},
      {"value step 0", -50, 50, 0, 0, 19, 1, false, 0, 0, 0, false},
      {"negative value step", -50, 50, -5, 0, 19, 1, false, 0, 0, 0, false},
      {"value step too fine", 0, 100, 0.001, 0, 19, 1, false, 0, 0, 0, false},
      {"empty time range", -50, 50, 25, 7, 7, 1, false, 0, 0, 0, false},
      {"negative time step", -50, 50, 25, 0, 19, -1, false, 0, 0, 0, false},
      {"empty horizontal range", -50, 50, 25, 0, 19, 1, true, 5, 5, 1, false},
      {"negative horizontal step", -50, 50, 25, 0, 19, 1, true, 0, 10, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.onePane(c.yMin, c.yMax, c.yStep);
    DiagramPane& p = f.pane();
    p.curves[1] = 1;
    p.timeStart = c.timeStart;
    p.timeEnd = c.timeEnd;
    p.timeStep = c.timeStep;
    if (c.xy) {
      p.paneMode = kPaneXy;
      p.xMin = R(c.xMin);
      p.xMax = R(c.xMax);
      p.xStep = R(c.xStep);
    }
    f.redraw();
    EXPECT_EQ(PaneScaleValid(p), c.valid);
    EXPECT_EQ(f.px(0, kTop), kGrey);
    EXPECT_EQ(f.px(639, kBottom), kGrey);
    EXPECT_EQ(f.px(50, 300), kGrey);
    EXPECT_EQ(ColourBox(f.screen(), kBlue, kPaneArea).empty(), !c.valid) << "grid";
    EXPECT_EQ(ColourBox(f.screen(), kCurve1).empty(), !c.valid) << "curve and legend";
    // The text stands in the middle of the plotting area.
    const PixelBox text = ColourBox(f.screen(), kGrey, {200, 230, 500, 250});
    if (!c.valid) {
      EXPECT_EQ(text, (PixelBox{294, 236, 394, 242}));
    }
  }
}

// The redraw reads the curves of all panes in one walk through the store; the picture is the
// one of each pane's frame and each of its curves drawn alone, pane by pane.
TEST_F(DiagramPictureTest, AllPanesTogetherDrawWhatEachCurveDrawsAlone) {
  std::vector<TraceRecord> records;
  for (std::uint32_t t = 0; t < 3000; ++t)  // three pages
    records.push_back({static_cast<std::uint16_t>(1 + t % 3),
                       static_cast<std::int16_t>((t * 37) % 100 - 50), t / 3 * 2});
  f.define(3, "CURRENT");
  f.record(records);
  DiagramState& s = f.d().diagram;
  s.paneCount = 3;
  for (int i = 1; i <= 3; ++i) InitPane(f.d(), i);
  const std::vector<std::array<int, 5>> curves{{0, 1, 2, 0, 1}, {0, 3, 0, 2, 0}, {0, 2, 3, 1, 0}};
  const std::vector<std::pair<std::int32_t, std::int32_t>> windows{
      {0, 300}, {700, 1500}, {1900, 2100}};
  for (int i = 1; i <= 3; ++i) {
    DiagramPane& p = f.pane(i);
    p.yMin = -60;
    p.yMax = 60;
    p.yStep = 20;
    std::tie(p.timeStart, p.timeEnd) = windows[i - 1];
    p.timeStep = 100;
    for (int c = 1; c <= 4; ++c) p.curves[c] = static_cast<std::int16_t>(curves[i - 1][c]);
    FindPaneStartPage(f.d(), i);
  }
  for (bool markers : {false, true}) {
    s.markersOn = markers;
    f.redraw();
    const VgaPlanes together = f.screen();

    // Pane by pane its frame, then each curve by itself.
    GraphicsState& g = f.d().graphics;
    g.library.clearDevice();
    DrawTitleBar(g, f.d().config.configName);
    for (int i = 1; i <= 3; ++i) {
      const DiagramPane& p = f.pane(i);
      DrawPaneFrame(f.d(), i);
      g.library.setViewport(50, p.top, 639, p.bottom, true);
      for (int c = 1; c <= 4; ++c)
        if (p.curves[c] != 0) DrawCurve(f.d(), p, c, i);
      g.library.setViewport(0, 0, 639, 479, false);
    }
    EXPECT_TRUE(f.screen().planes == together.planes) << "markers " << markers;
    EXPECT_FALSE(ColourBox(together, kCurve2 + 1, {50, 200, 639, 300}).empty());
  }
}

}  // namespace
}  // namespace durnax

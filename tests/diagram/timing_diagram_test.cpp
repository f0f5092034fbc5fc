#include "diagram/timing_diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "diagram/pane_commands.h"
#include "diagram/scale_file.h"
#include "graphics/buttons.h"
#include "link/receive_interrupt.h"
#include "link/trace_record.h"
#include "platform/pc/program_halt.h"
#include "tests/harness/file_text.h"
#include "tests/trace/trace_store_fixture.h"
#include "trace/trace_ring.h"
#include "ui/screen.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TraceStoreFixture;
using testing::UiFixture;
using testing::WriteFile;

constexpr std::string_view kMainBar = "Change,Add,Delete,Time,Opt_y,Save,Measure";
constexpr std::string_view kSaveBar = "saveTrace,saveScale,saveBoth,Loadtrace,saveASCII";
// The legends stand in the top rows of a pane.
constexpr int kLegendRows = 16;

std::vector<std::string> Keys(std::vector<std::string> keys, const std::string& typed = "",
                              std::vector<std::string> after = {}) {
  for (char c : typed) keys.emplace_back(1, c);
  if (!typed.empty()) keys.emplace_back("Enter");
  keys.insert(keys.end(), after.begin(), after.end());
  return keys;
}

// A trace data file of `count` records of variable 1, one every 10 ms.
std::string TraceFile(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const auto b = EncodeTraceRecord(
        TraceRecord{1, static_cast<std::int16_t>(i), static_cast<std::uint32_t>(i * 100)});
    out.append(b.begin(), b.end());
  }
  return out;
}

// The diagram over a small store that holds a few records.
class TimingDiagramTest : public ::testing::Test {
 protected:
  TimingDiagramTest() {
    d.config.CaptureFlag = false;
    for (int i = 0; i < 300; ++i) {
      AppendTraceRecord(d.link, TraceRecord{1, static_cast<std::int16_t>(i % 50),
                                            static_cast<std::uint32_t>(i * 100)});
      FlushTraceRing(d);
    }
  }

  // Runs the screen with these keys. True when it was left; false when it was stopped
  // waiting for more, the screen still up.
  bool run(const std::vector<std::string>& keys) {
    f.ui.feed(keys);
    try {
      RunTimingDiagram(d);
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.code, UiFixture::kOutOfKeys);
      return false;
    }
    return true;
  }
  // Whether the bar of these captions is the one at the bottom of the screen: drawing it
  // again changes no pixel.
  bool barShows(std::string_view captions) {
    const VgaPlanes& vga = f.ui.machine().vga;
    std::vector<std::uint8_t> before;
    for (int y = 460; y < 480; ++y)
      for (int x = 0; x < 640; ++x) before.push_back(vga.pixel(x, y));
    DrawButtonBar(d.graphics, captions);
    std::size_t k = 0;
    bool same = true;
    for (int y = 460; y < 480; ++y)
      for (int x = 0; x < 640; ++x) same = same && vga.pixel(x, y) == before[k++];
    return same;
  }
  // The diagram above the button bar.
  std::vector<std::uint8_t> diagramPicture() {
    const VgaPlanes& vga = f.ui.machine().vga;
    std::vector<std::uint8_t> p;
    for (int y = 0; y < 460; ++y)
      for (int x = 0; x < 640; ++x) p.push_back(vga.pixel(x, y));
    return p;
  }
  // Panes 1..n, told apart by a kept word of curve bits.
  void givePanes(int n) {
    DiagramState& s = d.diagram;
    s.paneCount = n;
    for (int i = 1; i <= n; ++i) {
      s.panes[i] = s.panes[0];
      s.panes[i].yMin = Real6(0);
      s.panes[i].yMax = Real6(100);
      s.panes[i].yStep = Real6(25);
      s.panes[i].curveBits[1] = static_cast<std::uint16_t>(i);
    }
  }
  std::vector<int> paneMarks() {
    std::vector<int> marks;
    for (int i = 1; i <= d.diagram.paneCount; ++i) marks.push_back(d.diagram.panes[i].curveBits[1]);
    return marks;
  }
  bool exists(const char* name) { return fs::exists(f.ui.directory() / name); }

  TraceStoreFixture f{64};
  Durnax& d = f.d();
};

TEST_F(TimingDiagramTest, CaptureIsOffWhileOpenAndComesBackOnLeaving) {
  for (const bool capture : {true, false}) {
    SCOPED_TRACE(capture);
    d.config.CaptureFlag = capture;
    EXPECT_FALSE(run({}));
    EXPECT_FALSE(d.config.CaptureFlag);
    EXPECT_FALSE(TextScreenShown(d));
    d.config.CaptureFlag = capture;
    EXPECT_TRUE(run({"Tab", "Esc"}));
    EXPECT_EQ(d.config.CaptureFlag, capture);
    EXPECT_TRUE(TextScreenShown(d));
  }
}

// Without a scale file there is no pane: the diagram opens with one on pane 0's time axis
// and the value axis 0 to 100.
TEST_F(TimingDiagramTest, OpensWithOnePaneWhenThereIsNone) {
  DiagramPane& t = d.diagram.panes[0];
  t.timeStart = 1000;
  t.timeEnd = 51000;
  t.timeStep = 10000;
  t.timeUnit = 1;
  ASSERT_EQ(d.diagram.paneCount, 0);
  EXPECT_FALSE(run({}));
  ASSERT_EQ(d.diagram.paneCount, 1);
  const DiagramPane& p = d.diagram.panes[1];
  EXPECT_EQ(p.timeStart, 1000);
  EXPECT_EQ(p.timeEnd, 51000);
  EXPECT_EQ(p.timeStep, 10000);
  EXPECT_EQ(p.timeUnit, 1);
  EXPECT_EQ(p.yMin, Real6(0));
  EXPECT_EQ(p.yMax, Real6(100));
  EXPECT_EQ(p.yStep, Real6(25));
  EXPECT_TRUE(barShows(kMainBar));
  EXPECT_EQ(d.diagram.selectedPane, 1);
}

// With a recording and no pane the diagram shows the recorded channels at once: one pane per
// four of them in the order they were recorded, the time axis over the recording and each
// value axis fitted to its curves.
TEST_F(TimingDiagramTest, OpensOnTheRecordedChannelsWhenThereIsNoPane) {
  // Variable 1 from 0 to 2.99 s (values 0..49), then 2..6 up to 3.99 s, variable 6 highest.
  for (int i = 0; i < 100; ++i)
    for (int v = 2; v <= 6; ++v) {
      AppendTraceRecord(
          d.link, TraceRecord{static_cast<std::uint16_t>(v), static_cast<std::int16_t>(v * 100 + i),
                              static_cast<std::uint32_t>(30000 + i * 100)});
      FlushTraceRing(d);
    }
  for (int v = 1; v <= 6; ++v) d.config.variableDefs[v].name = "V" + std::to_string(v);
  // A variable the configuration does not name gets no curve.
  d.config.variableDefs[4].name.clear();
  EXPECT_FALSE(run({}));
  ASSERT_EQ(d.diagram.paneCount, 2);
  const std::array<std::int16_t, 5> first{0, 1, 2, 3, 5}, second{0, 6, 0, 0, 0};
  EXPECT_EQ(d.diagram.panes[1].curves, first);
  EXPECT_EQ(d.diagram.panes[2].curves, second);
  for (int i = 0; i <= 2; ++i) {
    const DiagramPane& p = d.diagram.panes[i];
    EXPECT_EQ(p.timeStart, 0) << i;
    EXPECT_EQ(p.timeEnd, 40000) << i;  // the last record at 3.99 s
    EXPECT_EQ(p.timeStep, 4000) << i;
    EXPECT_EQ(p.timeUnit, 1) << i;  // seconds
  }
  // Pane 1 holds 0..599 and pane 2 600..699: each axis holds its values, not much more.
  const DiagramPane& p1 = d.diagram.panes[1];
  const DiagramPane& p2 = d.diagram.panes[2];
  EXPECT_LE(p1.yMin, Real6(0));
  EXPECT_GE(p1.yMax, Real6(599));
  EXPECT_LT(p1.yMax, Real6(700));
  EXPECT_LE(p2.yMin, Real6(600));
  EXPECT_GT(p2.yMin, Real6(500));
  EXPECT_GE(p2.yMax, Real6(699));
  EXPECT_LT(p2.yMax, Real6(800));
  // Both panes show curves beyond their legends; the rows are shared.
  EXPECT_EQ(p1.top, 20);
  EXPECT_EQ(p2.top, p1.bottom + 1);
  const auto picture = diagramPicture();
  for (const DiagramPane* p : {&p1, &p2}) {
    int curve = 0;
    for (int y = p->top + kLegendRows; y < p->bottom; ++y)
      for (int x = 0; x < 640; ++x) curve += picture[y * 640 + x] == colour::kLightGreen;
    EXPECT_GT(curve, 100);
  }
  // Left and opened again, the panes stay as they are.
  EXPECT_TRUE(run({"Esc"}));
  d.diagram.panes[1].curves[2] = 0;
  EXPECT_FALSE(run({}));
  EXPECT_EQ(d.diagram.paneCount, 2);
  EXPECT_EQ(d.diagram.panes[1].curves[2], 0);
}

TEST_F(TimingDiagramTest, TheBarsAndTheirKeys) {
  struct Case {
    std::vector<std::string> keys;
    int menu;
    bool grid, markers;
  };
  const bool grid = d.diagram.gridOn, markers = d.diagram.markersOn;
  const Case cases[] = {
      {{}, 1, grid, markers},
      {{"S"}, 2, grid, markers},
      {{"s"}, 2, grid, markers},
      {{"Tab"}, 2, grid, markers},
      {{"Tab", "Tab"}, 1, grid, markers},
      {{"S", "Tab"}, 1, grid, markers},
      // The save bar's keys that are no command there change nothing.
      {{"S", "C", "D", "O", "M", "x"}, 2, grid, markers},
      {{"F2"}, 1, !grid, markers},
      {{"S", "F3"}, 2, grid, !markers},
      {{"F2", "Tab", "F2", "F3"}, 2, grid, !markers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    d.diagram.gridOn = grid;
    d.diagram.markersOn = markers;
    EXPECT_FALSE(run(c.keys));
    EXPECT_EQ(d.diagram.diagramMenu, c.menu);
    EXPECT_TRUE(barShows(c.menu == 1 ? kMainBar : kSaveBar));
    EXPECT_EQ(d.diagram.gridOn, c.grid);
    EXPECT_EQ(d.diagram.markersOn, c.markers);
    EXPECT_EQ(d.diagram.paneCount, 1) << "no pane command ran";
  }
  EXPECT_FALSE(exists("DEFAULT.TIM"));
  for (const auto& keys : {Keys({"Esc"}), Keys({"S", "Esc"}), Keys({"Tab", "Tab", "Esc"})})
    EXPECT_TRUE(run(keys));
}

// F10 shows the help page of the bar; the diagram comes back as it was (but for its top
// row, which the way back to graphics draws as a line).
TEST_F(TimingDiagramTest, HelpPageOfEachBar) {
  const struct {
    std::vector<std::string> keys;
    const char* page;  // a line of the page
    std::string_view bar;
  } cases[] = {
      {{"F10", "Esc"}, "  C  Change   settings of a pane", kMainBar},
      {{"S", "F10", "Esc"}, "Timing Save  (save bar of the timing diagram)", kSaveBar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_FALSE(run(std::vector<std::string>(c.keys.begin(), c.keys.end() - 2)));
    const auto picture = diagramPicture();
    f.ui.watchFor(c.page);
    EXPECT_FALSE(run(c.keys));
    EXPECT_TRUE(f.ui.saw(c.page));
    EXPECT_FALSE(TextScreenShown(d));
    EXPECT_TRUE(barShows(c.bar));
    const auto back = diagramPicture();
    EXPECT_TRUE(std::equal(back.begin() + 640, back.end(), picture.begin() + 640));
  }
}

// "Measure" without a curve to measure returns (after its warning) to the diagram as it was,
// with the main bar.
TEST_F(TimingDiagramTest, MeasureWithoutCurvesSaysSoAndKeepsThePicture) {
  givePanes(2);
  EXPECT_FALSE(run({}));
  const auto picture = diagramPicture();
  EXPECT_FALSE(run({"M"}));
  EXPECT_TRUE(barShows(kMainBar));
  const auto back = diagramPicture();
  EXPECT_TRUE(std::equal(back.begin() + 640, back.end(), picture.begin() + 640));
}

// "S" on the main bar only opens the save bar; there it writes the scale file and the save
// bar stays.
TEST_F(TimingDiagramTest, SaveScaleWritesTheProjectsScaleFileAndKeepsTheSaveBar) {
  EXPECT_FALSE(run({"S"}));
  EXPECT_FALSE(exists("DEFAULT.TIM"));
  EXPECT_FALSE(run({"S", "S"}));
  EXPECT_TRUE(exists("DEFAULT.TIM"));
  EXPECT_EQ(d.diagram.diagramMenu, 2);
  EXPECT_TRUE(barShows(kSaveBar));
}

TEST_F(TimingDiagramTest, AddSharesTheHeightAndStopsAtFourPanes) {
  givePanes(1);
  EXPECT_FALSE(run({"A"}));
  ASSERT_EQ(d.diagram.paneCount, 2);
  const DiagramPane &p1 = d.diagram.panes[1], &p2 = d.diagram.panes[2];
  // 219 rows each: pane 1's axis re-fitted, the new pane on 0 to 100 in steps of 25.
  EXPECT_EQ(p1.yMin, Real6(0));
  EXPECT_EQ(p1.yMax, Real6(110));
  EXPECT_EQ(p1.yStep, Real6(10));
  EXPECT_EQ(p2.yMin, Real6(0));
  EXPECT_EQ(p2.yMax, Real6(100));
  EXPECT_EQ(p2.yStep, Real6(25));
  EXPECT_EQ(p2.curveBits[1], 0);
  EXPECT_EQ(p2.timeEnd, d.diagram.panes[0].timeEnd);
  EXPECT_TRUE(barShows(kMainBar));

  givePanes(3);
  EXPECT_FALSE(run({"A", "A", "A"}));
  EXPECT_EQ(d.diagram.paneCount, 4);
  EXPECT_EQ(paneMarks(), (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(TimingDiagramTest, DeleteRemovesTheChosenPaneButNeverTheLast) {
  struct Case {
    int panes;
    std::vector<std::string> keys;
    std::vector<int> left;
    int menu;
  };
  const Case cases[] = {
      {3, {"D", "Enter"}, {2, 3}, 1},
      {3, {"D", "Down", "Enter"}, {1, 3}, 1},
      {3, {"D", "Tab", "Tab", "Enter"}, {1, 2}, 1},
      {3, {"D", "Up", "Enter"}, {1, 2}, 1},
      {3, {"D", "Down", "Down", "Down", "Enter"}, {2, 3}, 1},
      {3, {"D", "Down", "F2", "x", "Esc"}, {1, 2, 3}, 1},
      // With one pane there is no choice: the Tab after "D" switches the bar.
      {1, {"D", "Tab"}, {1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    givePanes(c.panes);
    EXPECT_FALSE(run(c.keys));
    EXPECT_EQ(paneMarks(), c.left);
    EXPECT_EQ(d.diagram.diagramMenu, c.menu);
  }
}

// The mark of the chosen pane is a thick yellow frame drawn in Xor mode: moving it or
// leaving the choice takes it off again without a trace.
TEST_F(TimingDiagramTest, ChoosingAPaneMarksItWithAFrameThatLeavesNoTrace) {
  givePanes(3);
  EXPECT_FALSE(run({}));
  const VgaPlanes& vga = f.ui.machine().vga;
  const auto before = diagramPicture();
  const DiagramPane& p2 = d.diagram.panes[2];

  f.ui.feed({"Down", "Up", "Down", "Esc"});
  ChoosePane(d);
  EXPECT_TRUE(d.ui.editorEscaped);
  EXPECT_EQ(d.diagram.selectedPane, 2);
  EXPECT_EQ(diagramPicture(), before);
  EXPECT_EQ(d.graphics.library.writeMode(), WriteMode::Copy);
  EXPECT_EQ(d.graphics.library.lineThickness(), LineThickness::Normal);

  f.ui.feed({"Down"});
  EXPECT_THROW(ChoosePane(d), ProgramHalt);
  int changedLeft = 640, changedRight = -1, changedTop = 480, changedBottom = -1;
  const auto now = diagramPicture();
  for (int y = 0; y < 460; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * 640 + x;
      if (now[k] == before[k]) continue;
      EXPECT_EQ(now[k], before[k] ^ colour::kYellow) << x << "," << y;
      changedLeft = std::min(changedLeft, x), changedRight = std::max(changedRight, x);
      changedTop = std::min(changedTop, y), changedBottom = std::max(changedBottom, y);
    }
  EXPECT_EQ(changedLeft, 1);
  EXPECT_EQ(changedRight, 638);
  EXPECT_EQ(changedTop, p2.top + 1);
  EXPECT_EQ(changedBottom, p2.bottom - 1);
  EXPECT_EQ(vga.pixel(320, p2.top + 3), before[(p2.top + 3) * 640 + 320] ^ colour::kYellow);
}

// "Opt_y" fits the value axis of every pane with a curve to the recorded values and draws the
// whole screen again, bar included.
TEST_F(TimingDiagramTest, OptimiseFitsEveryPaneAndRedrawsTheScreen) {
  d.config.variableDefs[1].name = "SPEED";
  givePanes(2);
  d.diagram.panes[1].curves[1] = 1;
  d.diagram.panes[2].curves[1] = 1;
  d.diagram.panes[2].yMin = Real6(-1000);
  EXPECT_FALSE(run({"S", "O", "Tab", "O"}));
  for (int i = 1; i <= 2; ++i) {
    const DiagramPane& p = d.diagram.panes[i];
    EXPECT_LE(p.yMin, Real6(0)) << i;
    EXPECT_GT(p.yMin, Real6(-10)) << i;
    EXPECT_GE(p.yMax, Real6(49)) << i;
    EXPECT_LT(p.yMax, Real6(60)) << i;
  }
  EXPECT_TRUE(barShows(kMainBar));
  const auto optimised = diagramPicture();
  // The variable holds the first record of the data: each pane shows its curve, more than
  // the short line of its legend.
  for (int i = 1; i <= 2; ++i) {
    const DiagramPane& p = d.diagram.panes[i];
    int curve = 0;
    for (int y = p.top + kLegendRows; y < p.bottom; ++y)
      for (int x = 0; x < 640; ++x) curve += optimised[y * 640 + x] == colour::kLightGreen;
    EXPECT_GT(curve, 100) << i;
  }
  EXPECT_FALSE(run({}));
  EXPECT_EQ(diagramPicture(), optimised);
}

// "Change" opens the dialog of the pane chosen on the screen, also when the choice is left
// with Esc; a dialog that changes the mode opens again at once. With one pane the time
// scale template follows it.
TEST_F(TimingDiagramTest, ChangeOpensTheDialogOfTheChosenPane) {
  struct Case {
    int panes;
    std::vector<std::string> keys;
    std::vector<int> units;  // timeUnit of panes 0..n afterwards
    int mode;                // paneMode of the last pane
  };
  const Case cases[] = {
      {1, {"C", "A-b", "Enter", "F1"}, {1, 1}, kPaneOverTime},
      {2, {"C", "Down", "Enter", "A-b", "Enter", "F1"}, {0, 0, 1}, kPaneOverTime},
      {2, {"C", "Down", "Esc", "A-b", "Enter", "F1"}, {0, 0, 1}, kPaneOverTime},
      {2, {"C", "Down", "Enter", "A-b", "Enter", "Esc"}, {0, 0, 0}, kPaneOverTime},
      // The new mode ends the dialog, which opens again under its title: the unit is set
      // in the second run.
      {2, {"C", "Up", "Enter", "A-m", "Right", "Enter", "A-b", "Enter", "F1"}, {0, 0, 1}, kPaneXy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    d.diagram.panes[0].timeUnit = 0;
    givePanes(c.panes);
    EXPECT_FALSE(run(c.keys));
    std::vector<int> units;
    for (int i = 0; i <= c.panes; ++i) units.push_back(d.diagram.panes[i].timeUnit);
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(d.diagram.panes[c.panes].paneMode, c.mode);
    EXPECT_TRUE(barShows(kMainBar));
  }
}

// "Time" edits the template; every pane then takes its time axis, also when the dialog was
// left with Esc on its list (the template unchanged then).
TEST_F(TimingDiagramTest, TimeGivesEveryPaneTheTemplatesTimeAxis) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    givePanes(3);
    d.diagram.panes[0].timeUnit = 0;
    d.diagram.panes[2].timeEnd = d.diagram.panes[0].timeEnd / 2;
    d.diagram.panes[3].timeUnit = 2;
    EXPECT_FALSE(run({"T", "A-b", "Enter", keep ? "F1" : "Esc"}));
    const DiagramPane& t = d.diagram.panes[0];
    EXPECT_EQ(t.timeUnit, keep ? 1 : 0);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(d.diagram.panes[i].timeUnit, t.timeUnit) << i;
      EXPECT_EQ(d.diagram.panes[i].timeEnd, t.timeEnd) << i;
    }
    EXPECT_EQ(d.diagram.selectedPane, 0);
    EXPECT_TRUE(barShows(kMainBar));
  }
}

// A new start of the time axis comes with the store page that the drawing's searches start
// from, for the template, every pane and a pane added later.
TEST_F(TimingDiagramTest, TheTimeAxisCarriesTheStartPageOfItsStart) {
  for (int i = 300; i < 4000; ++i) {
    AppendTraceRecord(d.link, TraceRecord{1, 0, static_cast<std::uint32_t>(i * 100)});
    FlushTraceRing(d);
  }
  givePanes(2);
  DiagramPane& t = d.diagram.panes[0];
  t.timeStart = 0;
  t.timeEnd = 400000;
  t.timeStep = 50000;
  t.timeUnit = 1;
  // 25 s lies on page 2 (from 20.48 s); the search for the record before it starts on page 3.
  EXPECT_FALSE(run(Keys({"T", "A-t", "Down", "Enter"}, "25", {"F1", "A"})));
  ASSERT_EQ(d.diagram.paneCount, 3);
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(d.diagram.panes[i].timeStart, 250000) << i;
    EXPECT_EQ(d.diagram.panes[i].startPage, 3u * 8192) << i;
  }
}

TEST(TraceBaseName, TheNameUpToItsFirstPointAtMostSixteenCharacters) {
  const struct {
    const char* trace;
    const char* base;
  } cases[] = {
      {"RUN.TRC", "RUN"},           {"A.B.TRC", "A"},
      {"TRACE", "TRACE"},           {".TRC", ".TRC"},
      {"SUB\\RUN.TRC", "SUB\\RUN"}, {"ABCDEFGHIJKLMNOPQRS.TRC", "ABCDEFGHIJKLMNOP"},
  };
  for (const auto& c : cases) EXPECT_EQ(TraceBaseName(c.trace), c.base) << c.trace;
}

// "saveTrace" and "saveASCII" write their files over the diagram, which comes back as it
// was, and return to the main bar.
TEST_F(TimingDiagramTest, SaveTraceAndSaveAsciiWriteTheirFilesAndReturnToTheMainBar) {
  d.config.variableDefs[1].name = "SPEED";
  givePanes(2);
  d.diagram.panes[2].curves[1] = 1;
  EXPECT_FALSE(run({"S"}));
  const auto picture = diagramPicture();
  const struct {
    const char* key;
    const char* written;
  } cases[] = {{"T", "RUN.TRC"}, {"A", "RUN_2.DIA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_FALSE(run(Keys({"S", c.key}, "run")));
    EXPECT_TRUE(exists(c.written));
    EXPECT_EQ(d.diagram.diagramMenu, 1);
    EXPECT_TRUE(barShows(kMainBar));
    EXPECT_EQ(diagramPicture(), picture);
  }
  EXPECT_FALSE(exists("RUN.TIM"));
  EXPECT_FALSE(exists("RUN_1.DIA")) << "pane 1 has no curve";
}

// "saveBoth" writes the scale file under the trace file's name; cancelled, it writes
// nothing and the save bar stays.
TEST_F(TimingDiagramTest, SaveBothWritesTheScaleFileBesideTheTrace) {
  EXPECT_FALSE(run({"S"}));
  const auto picture = diagramPicture();
  EXPECT_FALSE(run({"S", "B", "Esc"}));
  EXPECT_FALSE(exists("TRACE.TRC"));
  EXPECT_FALSE(exists("TRACE.TIM"));
  EXPECT_EQ(d.diagram.diagramMenu, 2);
  EXPECT_EQ(diagramPicture(), picture);

  EXPECT_FALSE(run(Keys({"S", "B"}, "run")));
  EXPECT_TRUE(exists("RUN.TRC"));
  EXPECT_TRUE(exists("RUN.TIM"));
  EXPECT_FALSE(exists("DEFAULT.TIM"));
  EXPECT_EQ(d.config.projectName, "DEFAULT");
  EXPECT_EQ(d.config.traceFileName, "RUN.TRC");
  EXPECT_EQ(d.diagram.diagramMenu, 1);
  EXPECT_EQ(diagramPicture(), picture);
}

// "Loadtrace" loads the trace and the scale file of its name; the display capture it turns
// off comes back on leaving. Cancelled or refused, nothing changes.
TEST_F(TimingDiagramTest, LoadTraceTakesTheTraceAndItsScaleFile) {
  WriteFile(f.ui.directory() / "RUN.TRC", TraceFile(2000));
  givePanes(3);
  d.config.projectName = "RUN";
  ASSERT_TRUE(SaveScaleFile(d));
  d.config.projectName = "DEFAULT";
  givePanes(1);

  EXPECT_FALSE(run({"S"}));
  const auto picture = diagramPicture();
  for (const auto& keys : {Keys({"S", "L", "Esc"}), Keys({"S", "L"}, "none", {"Esc"})}) {
    SCOPED_TRACE(::testing::PrintToString(keys));
    EXPECT_FALSE(run(keys));
    EXPECT_EQ(paneMarks(), (std::vector<int>{1}));
    EXPECT_EQ(d.diagram.diagramMenu, 2);
    EXPECT_EQ(diagramPicture(), picture);
  }

  d.config.CaptureFlag = true;
  EXPECT_TRUE(run(Keys({"S", "L"}, "run", {"Esc"})));
  EXPECT_TRUE(d.config.CaptureFlag);
  EXPECT_EQ(paneMarks(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.config.projectName, "DEFAULT");
  EXPECT_EQ(d.config.traceFileName, "RUN.TRC");
  EXPECT_EQ(d.trace.data.dataStart.page, 0u);
  EXPECT_EQ(d.trace.data.dataEnd.page, 8192u) << "two pages of the file";
}

}  // namespace
}  // namespace durnax

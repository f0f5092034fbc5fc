#include "diagram/measure_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/durnax.h"
#include "diagram/diagram_search.h"
#include "graphics/graphics_screen.h"
#include "link/trace_record.h"
#include "platform/pc/program_halt.h"
#include "platform/real6/number_format.h"
#include "store/xms_store.h"
#include "tests/harness/graphics_cells.h"
#include "tests/harness/ui_fixture.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

using testing::GraphicsCells;

constexpr int kSpeed = 5, kTorque = 7, kCurrent = 9, kSilent = 11;
// Samples every 10 ms from the trace clock 1000 on: Speed at the full 10 ms, Torque 5 ms
// later. 1500 of each fill three of the store's four pages.
constexpr int kSamples = 1500;
constexpr std::uint32_t kFirstTime = 1000;

std::uint32_t SpeedTime(int i) {
  return kFirstTime + 100u * static_cast<std::uint32_t>(i);
}
std::int16_t SpeedRaw(int i) {
  return static_cast<std::int16_t>((i * 37) % 101 - 50);
}
std::int16_t TorqueRaw(int i) {
  return static_cast<std::int16_t>(i * 10);
}

// What the cursor shows: the name, the value and the time in seconds.
struct Readout {
  std::string name, value, time;
  bool operator==(const Readout&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Readout& r) {
  return os << r.name << " " << r.value << " " << r.time;
}

Readout SpeedAt(int i) {
  return {"Speed", RealText(SpeedRaw(i) * 0.5, 10, 2),
          RealText((SpeedTime(i) - kFirstTime) / 10000.0, 10, 3)};
}
Readout TorqueAt(int i) {
  return {"Torque", RealText(TorqueRaw(i), 10, 2),
          RealText((SpeedTime(i) + 50 - kFirstTime) / 10000.0, 10, 3)};
}

int Beeps(testing::UiFixture& f) {
  int n = 0;
  for (const auto& e : f.machine().speaker.log()) n += e.hz == 800;
  return n;
}

// A store of Speed (factor 0.5) and Torque samples, the oldest page the empty one at the
// write position; pane 1 shows both over time, pane 2 is an X-Y pane. Notes what the screen
// shows whenever the cursor waits for a key.
class MeasureFixture : public testing::UiFixture {
 public:
  MeasureFixture() {
    Durnax& p = d();
    p.traceStore.sizeKb = 32;
    ReserveTraceStore(p);
    Configuration& c = p.config;
    c.resyncPending = false;
    for (auto [n, name] : {std::pair{kSpeed, "Speed"},
                           {kTorque, "Torque"},
                           {kCurrent, "Current"},
                           {kSilent, "Silent"}})
      c.variableDefs[n].name = name;
    c.variableDefs[kSpeed].formatIndex = 1;
    c.formatDefs[1].factor = Real6::FromDouble(0.5);

    std::vector<TraceRecord> records;
    for (int i = 0; i < kSamples; ++i) {
      records.push_back({kSpeed, SpeedRaw(i), SpeedTime(i)});
      records.push_back({kTorque, TorqueRaw(i), SpeedTime(i) + 50});
    }
    std::vector<std::uint8_t> bytes;
    for (const TraceRecord& r : records) {
      const auto b = EncodeTraceRecord(r);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    XmsStore(p, bytes.data(), p.traceStore.handle, 0, static_cast<std::uint32_t>(bytes.size()));
    p.traceStore.writePos = 3 * 8192;

    DiagramState& s = p.diagram;
    s.paneCount = 2;
    for (int i = 1; i <= 2; ++i) {
      DiagramPane& pane = s.panes[i];
      pane = DefaultPane();
      pane.top = static_cast<std::int16_t>(20 + (i - 1) * kPaneRows);
      pane.bottom = static_cast<std::int16_t>(pane.top + kPaneRows - 1);
      pane.yMin = -50;
      pane.yMax = 50;
      pane.yStep = 10;
    }
    window(550, 1550);
    s.panes[1].curves = {0, kSpeed, kTorque, 0, 0};
    s.panes[2].curves = {0, kCurrent, kSpeed, 0, 0};
    s.panes[2].paneMode = kPaneXy;
    GraphicsStart(p);
  }

  static constexpr int kPaneRows = 219;

  // The time window of pane 1, in 0.1 ms after the first record.
  void window(std::int32_t start, std::int32_t end) {
    d().diagram.panes[1].timeStart = start;
    d().diagram.panes[1].timeEnd = end;
  }

  // Runs the cursor with these keys; the readouts as they stood before each key.
  std::vector<Readout> measure(const std::vector<std::string>& keys) {
    PrepareDiagramData(d());
    feed(keys);
    readouts.clear();
    try {
      MeasureCursor(d());
    } catch (const ProgramHalt& halt) {
      ADD_FAILURE() << "the cursor still waited after the last key (halt " << halt.code << ")";
    }
    return readouts;
  }

  void onInputWait(Machine& m) override {
    if (m.keyboard.empty()) {
      std::string name = GraphicsCells(m.vga, 60, 2, 14);
      name.erase(0, name.find_first_not_of(' '));
      if (readouts.empty()) firstWait = m.vga;
      readouts.push_back({name, GraphicsCells(m.vga, 64, 3, 10), GraphicsCells(m.vga, 64, 4, 10)});
    }
    UiFixture::onInputWait(m);
  }

  void onYield(Machine& m) override {
    UiFixture::onYield(m);
    if (!lookFor.empty() && GraphicsCells(m.vga, 1, 10, 80).find(lookFor) != std::string::npos)
      sawText = true;
  }

  std::vector<Readout> readouts;
  VgaPlanes firstWait;
  // A text looked for on row 10 of the graphics screen while the program runs.
  std::string lookFor;
  bool sawText = false;
};

TEST(MeasureCursor, ReadoutFollowsTheKeys) {
  MeasureFixture f;
  // Pane 1 shows 55 ms to 155 ms: Speed samples 6 to 15; 5 and 16 lie just outside. Speed's
  // largest value there is sample 8's, its smallest sample 11's; sample 0 before the window
  // is smaller still and must not count.
  const std::vector<Readout> seen =
      f.measure({"Right", "Right", "Left", "Tab", "S-Tab", "Right", "A", "a", "Right", "I", "Left",
                 "Down", "Up", "Esc"});
  const std::vector<Readout> expected = {
      SpeedAt(6),  SpeedAt(7),  SpeedAt(8), SpeedAt(7),
      SpeedAt(15),  // nine on is sample 16, right of the window: the cursor walks back
      SpeedAt(6),  SpeedAt(7),  SpeedAt(8), SpeedAt(8),
      SpeedAt(9),  // one on from the maximum
      SpeedAt(11), SpeedAt(10),
      TorqueAt(9),  // the search stood before Speed's sample 10, after Torque's sample 9
      SpeedAt(10)};
  EXPECT_EQ(seen, expected);
}

TEST(MeasureCursor, CursorLinesCrossOnTheRecordAndNothingStaysBehind) {
  MeasureFixture f;
  GraphicsLibrary& lib = f.d().graphics.library;
  lib.setColor(colour::kLightGreen);
  lib.line(50, 100, 639, 200);
  const VgaPlanes before = f.machine().vga;
  ASSERT_EQ(f.measure({"Esc"}), std::vector<Readout>{SpeedAt(6)});
  EXPECT_TRUE(f.machine().vga.planes == before.planes);

  // Sample 6 lies 60 ms in, 5 ms into the window of 100 ms over 589 pixels: x 50 + 29. Its
  // value -15 stands 35 % up the pane's 218 rows: row 20 + 218 - 76. Where the lines cross,
  // the second one puts the pixel back.
  const int x = 79, y = 162;
  for (int py = 0; py < VgaPlanes::kHeight; ++py)
    for (int px = 0; px < VgaPlanes::kWidth; ++px) {
      if (px >= 500 && py <= 50) continue;  // the name and the readout
      const bool onLine = (px == x && py >= 20 && py <= 238) || (py == y && px >= 50);
      const bool changed = f.firstWait.pixel(px, py) != before.pixel(px, py);
      ASSERT_EQ(changed, onLine && !(px == x && py == y)) << px << "," << py;
    }
}

TEST(MeasureCursor, StepsStopAtTheEndsOfTheData) {
  struct Case {
    std::int32_t start, end;
    std::vector<std::string> keys;
    std::vector<int> samples;
  };
  const Case cases[] = {
      // The first record of the data stands on the window's left edge; the first step goes
      // on from the record found before it.
      {0, 1000, {"Left", "Left", "Esc"}, {1, 0, 0}},
      {149450,
       150450,
       {"Right", "Right", "Right", "Right", "Right", "Esc"},
       {1495, 1496, 1497, 1498, 1499, 1499}},
      // A window between two samples: the walk back into it turns at both edges and stops,
      // instead of going on for ever; the steps still move the cursor, at the pane's edge.
      {555, 595, {"Right", "Right", "Left", "Esc"}, {6, 7, 8, 7}},
  };
  for (const Case& c : cases) {
    MeasureFixture f;
    f.window(c.start, c.end);
    std::vector<Readout> expected;
    for (int i : c.samples) expected.push_back(SpeedAt(i));
    EXPECT_EQ(f.measure(c.keys), expected) << c.start;
  }
}

TEST(MeasureCursor, ExtremeSearchThatFindsNothingKeepsTheCursorAndBeeps) {
  MeasureFixture f;
  // Every Speed value in the window at or below -1 000 000: nothing is larger than that.
  FormatDef& format = f.d().config.formatDefs[1];
  format.offset = 100;
  format.factor = 20000;
  const std::vector<Readout> seen = f.measure({"A", "I", "Esc"});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].time, SpeedAt(6).time);
  EXPECT_EQ(seen[1].time, SpeedAt(6).time);
  EXPECT_EQ(seen[2].time, SpeedAt(11).time);
  EXPECT_EQ(Beeps(f), 1);
}

TEST(MeasureCursor, CurveWithoutRecordsEndsAfterTheNextKey) {
  MeasureFixture f;
  f.d().diagram.panes[1].curves = {0, kSilent, 0, 0, 0};
  const VgaPlanes before = f.machine().vga;
  // One key only: a second wait would run out of keys.
  const std::vector<Readout> seen = f.measure({"Right"});
  EXPECT_EQ(seen, (std::vector<Readout>{{"Silent", std::string(10, ' '), std::string(10, ' ')}}));
  EXPECT_TRUE(f.machine().vga.planes == before.planes);
}

TEST(MeasureCursor, WithoutACurveToMeasureItReturnsAtOnce) {
  struct Case {
    const char* name;
    int paneCount;
    std::uint8_t mode1, mode2;
    std::int16_t curve1;
    bool warns;
  };
  const Case cases[] = {
      {"one X-Y pane", 1, kPaneXy, kPaneOverTime, kSpeed, false},
      {"two X-Y panes", 2, kPaneXy, kPaneXy, kSpeed, true},
      {"one pane without curves", 1, kPaneOverTime, kPaneOverTime, 0, true},
      {"a curve without a name", 1, kPaneOverTime, kPaneOverTime, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeasureFixture f;
    DiagramState& s = f.d().diagram;
    s.paneCount = c.paneCount;
    s.panes[1].paneMode = c.mode1;
    s.panes[2].paneMode = c.mode2;
    s.panes[1].curves = {0, c.curve1, 0, 0, 0};
    f.lookFor = "No curve to measure";
    const VgaPlanes before = f.machine().vga;
    EXPECT_TRUE(f.measure({}).empty());
    EXPECT_EQ(f.sawText, c.warns);
    EXPECT_TRUE(f.machine().vga.planes == before.planes);
  }
}

TEST(MeasureCursor, NextAndPreviousCurveSkipWhatDoesNotQualify) {
  testing::UiFixture f;
  Durnax& d = f.d();
  d.config.variableDefs[kSpeed].name = "Speed";
  d.config.variableDefs[kTorque].name = "Torque";
  d.config.variableDefs[kCurrent].name = "Current";
  DiagramState& s = d.diagram;
  s.paneCount = 3;
  // Pane 1 over time with curves 1 and 3 (curve 2 unnamed, curve 4 beyond the table); pane
  // 2 X-Y; pane 3 axes only, with a curve 4.
  s.panes[1].curves = {0, kSpeed, kSilent, kTorque, 900};
  s.panes[2].curves = {0, kSpeed, kTorque, kCurrent, 0};
  s.panes[2].paneMode = kPaneXy;
  s.panes[3].curves = {0, 0, 0, 0, kCurrent};
  s.panes[3].paneMode = kPaneAxesOnly;
  s.panes[4].curves = {0, kSpeed, 0, 0, 0};  // beyond paneCount

  using Place = std::pair<int, int>;
  s.measurePane = 1;
  s.measureCurve = 1;
  std::vector<Place> forward, back;
  for (int k = 0; k < 3; ++k) {
    NextMeasureCurve(d);
    forward.push_back({s.measurePane, s.measureCurve});
  }
  for (int k = 0; k < 3; ++k) {
    PrevMeasureCurve(d);
    back.push_back({s.measurePane, s.measureCurve});
  }
  EXPECT_EQ(forward, (std::vector<Place>{{1, 3}, {3, 4}, {1, 1}}));
  EXPECT_EQ(back, (std::vector<Place>{{3, 4}, {1, 3}, {1, 1}}));

  // With nothing that qualifies the place stays, instead of a search without end.
  s.panes[1].paneMode = kPaneXy;
  s.panes[3].curves = {};
  NextMeasureCurve(d);
  PrevMeasureCurve(d);
  EXPECT_EQ(Place(s.measurePane, s.measureCurve), Place(1, 1));
}

}  // namespace
}  // namespace durnax

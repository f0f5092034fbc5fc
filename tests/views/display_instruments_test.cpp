#include "views/display_instruments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/config_upload.h"
#include "link/parameter_exchange.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/pixel_box.h"
#include "tests/views/graphics_reference.h"
#include "views/instrument_values.h"

namespace durnax {
namespace {

using testing::ColourBox;
using testing::GraphicsReference;
using testing::LinkFixture;

// The display screen on a line of its own: without a converter the test sets the values;
// with the simulator they move by themselves.
class DisplayTest : public ::testing::Test {
 protected:
  explicit DisplayTest(const std::string& line = "none") : f(line) {}

  // Runs the screen with these keys; it is stopped two seconds after the last one unless a
  // key leaves it first. True when it left by itself.
  bool run(const std::vector<std::string>& keys) {
    f.ui.feed(keys);
    try {
      DisplayInstruments(d);
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.code, testing::UiFixture::kOutOfKeys);
      return false;
    }
    return true;
  }
  const VgaPlanes& screen() { return f.machine().vga; }
  std::uint8_t px(int x, int y) { return f.machine().vga.pixel(x, y); }

  LinkFixture f;
  Durnax& d = f.d();
  Configuration& c = d.config;
};

// Five variables of known formats: a bar gauge for 1 (0..100 in steps of 20) and 5 (a
// format that is no number), a value box for 2 (three decimals, a long name), a bits box for
// 3; 4 is "ERR_CODE".
class DisplayPictureTest : public DisplayTest {
 protected:
  void SetUp() override {
    define(1, "SPEED", 3, 0, 100, 20);
    c.variableDefs[1].instrA = 1;
    define(2, "VOLTAGE_LONG", 4, 0, 400, 100);
    c.variableDefs[2].instrD = 1;
    define(3, "INPUTS", 5, 0, 400, 100);
    c.variableDefs[3].instrB = 1;
    define(4, "ERR_CODE", 5, 0, 400, 100);
    define(5, "NOT_A_NUMBER", 6, 0, 100, 20);
    c.variableDefs[5].instrA = 1;
    c.formatDefs[3].unit = "km/h";
    c.formatDefs[4].factor = Real6(1) / Real6(1000);
    c.formatDefs[4].decimals = 3;
    c.formatDefs[5].valueType = 1;
    c.formatDefs[6].valueType = 2;
    c.errorCodeVariable = 4;
    c.errorTexts[0] = "OK";
    c.errorTexts[2] = "Overvoltage";
    c.errorTexts[3] = "Braking";
    c.errorTexts[7] = "Overcurrent";
    DrawInstrumentScreen(d);
    d.display.redrawAll = true;
  }
  // A variable of the converter's, which has sent a value of it.
  void define(int v, const char* name, int format, double min, double max, double step) {
    VariableDef& def = c.variableDefs[v];
    c.valueReceived[v] = true;
    def.name = name;
    def.formatIndex = static_cast<std::uint8_t>(format);
    def.scaleMin = Real6::FromDouble(min);
    def.scaleMax = Real6::FromDouble(max);
    def.scaleStep = Real6::FromDouble(step);
  }
  // Rows of the bar of gauge slot k that show light cyan, counted up from the base line.
  int barRows(int k) {
    const InstrumentSlot& s = d.display.instruments.barInstruments[k];
    int rows = 0;
    for (int y = s.y + 17; y <= s.y + 152; ++y) {
      const std::uint8_t p = px(s.x + 15, y);
      EXPECT_TRUE(p == 11 || p == 8) << "row " << y << " colour " << int(p);
      EXPECT_EQ(px(s.x + 10, y), p);
      EXPECT_EQ(px(s.x + 19, y), p);
      rows += p == 11;
    }
    return rows;
  }
  // A frame of the converter's brings this value.
  void show(int v, std::int16_t raw) {
    c.variableValues[v] = raw;
    c.valueReceived[v] = true;
    RefreshInstruments(d);
  }
  // The error/state box's display area shows exactly these two texts in light cyan.
  bool errorStateShows(const char* first, const char* second) {
    GraphicsReference ref(8);
    ref.text(639 - 150, 479 - 40, first, 11, false);
    ref.text(639 - 150, 479 - 30, second, 11, false);
    return ref.sameAs(screen(), 639 - 156, 479 - 47, 639 - 5, 479 - 24);
  }
};

TEST_F(DisplayPictureTest, TheFrameTitleButtonBarAndErrorStateBox) {
  EXPECT_EQ(px(320, 1), 1) << "title bar";
  EXPECT_EQ(px(2, 478), 1) << "button bar";
  const int bx = 639 - 160, by = 479 - 59;
  EXPECT_EQ(px(bx, by + 20), 0) << "the box's outline";
  EXPECT_EQ(px(bx + 1, by + 20), 15) << "its highlight";
  EXPECT_EQ(px(bx + 2, by + 20), 7) << "its face";
  EXPECT_EQ(px(bx + 80, by + 24), 8) << "its display area";
  GraphicsReference title(7);
  title.text(bx + 80, by + 7, "Error-/State Info", 0);
  EXPECT_TRUE(title.sameAs(screen(), bx + 8, by + 3, bx + 150, by + 10));
  // Opened with ERR_CODE at 0: the box is empty, whatever the text of error 0.
  RefreshInstruments(d);
  EXPECT_TRUE(errorStateShows("", ""));
  // The cells: gauges from the top left, the boxes beside them, the grid's last two cells free.
  const auto& bars = d.display.instruments.barInstruments;
  const auto& boxes = d.display.instruments.boxInstruments;
  ASSERT_EQ(bars.size(), 2u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(bars[1].x, 80);
  EXPECT_EQ(boxes[0].x, 160);
  EXPECT_EQ(boxes[0].y, 20);
}

TEST_F(DisplayPictureTest, TheButtonBarMarksEachButtonsKeyInYellowOnly) {
  EXPECT_EQ(d.display.buttonList, "Display,Parameter,Clr trace,Trace ON,Send= ALL");
  const char* captions[] = {"Display", "Parameter", "Clr trace", "Trace ON", "Send= ALL"};
  for (int i = 0; i < 5; ++i) {
    const int x = 80 * (i + 1) + (639 - 400) / 2 - 80;
    const int left = x + 40 - 4 * static_cast<int>(std::string(captions[i]).size());
    int yellow = 0;
    for (int y = 479 - 18; y <= 479; ++y)
      for (int px_ = x; px_ < x + 80; ++px_)
        if (px(px_, y) == 14) {
          ++yellow;
          EXPECT_TRUE(px_ >= left && px_ < left + 8) << captions[i] << " at " << px_;
        }
    EXPECT_GT(yellow, 5) << captions[i];
  }
}

TEST_F(DisplayPictureTest, ABarAtZeroHalfAndFullPaintsOnlyTheBandThatChanged) {
  show(1, 0);
  EXPECT_EQ(barRows(0), 0);
  show(1, 50);  // 67.5 pixels
  EXPECT_EQ(barRows(0), 69) << "heights 0 to 68 above the base line";
  EXPECT_EQ(px(15, 20 + 151 - 68), 11);
  EXPECT_EQ(px(15, 20 + 151 - 69), 8);
  show(1, 120);  // beyond the maximum: full
  EXPECT_EQ(barRows(0), 135);
  EXPECT_EQ(px(15, 20 + 17), 11) << "the channel's top row";
  EXPECT_EQ(px(15, 20 + 152), 8) << "the channel's bottom row stays dark";
  show(1, 25);
  EXPECT_EQ(barRows(0), 35);
  show(1, -300);  // below the minimum: empty but for the base line
  EXPECT_EQ(barRows(0), 1);
  // The face around the channel is untouched.
  EXPECT_EQ(px(8, 20 + 100), 7);
  EXPECT_EQ(px(7, 20 + 100), 0);
  // A format that is no number keeps its bar empty.
  show(5, 12345);
  EXPECT_EQ(barRows(1), 0);
}

TEST_F(DisplayPictureTest, TheGaugeShowsItsScaleUnitAndAShortenedName) {
  GraphicsReference ref(7);
  ref.text(40, 28, "SPEED", 0);
  EXPECT_TRUE(ref.sameAs(screen(), 3, 23, 75, 33));
  // Major ticks every 20 units: 0 at the base of the channel, 100 at its top.
  const int top = 20 + 17;
  EXPECT_EQ(px(26, top + 135), 0);
  EXPECT_EQ(px(26, top), 0);
  EXPECT_EQ(px(22, top + 135 - 5), 0) << "a minor tick";
  EXPECT_EQ(px(24, top + 135 - 5), 7) << "shorter than a major one";
  GraphicsReference labels(7);
  labels.lib.setColor(0);
  labels.text(29, top + 136, "0", 0, false);
  labels.text(29, top + 1, "100", 0, false);
  EXPECT_TRUE(labels.sameAs(screen(), 28, top + 130, 60, top + 140));
  EXPECT_TRUE(labels.sameAs(screen(), 28, top - 4, 60, top + 5));
  GraphicsReference unit(7);
  unit.text(50, top + 14, "km/h", 0);  // 2.5 minor steps of 5.4 pixels below the "100"
  EXPECT_TRUE(unit.sameAs(screen(), 30, top + 9, 75, top + 19));
  // The value box's name is cut to eight characters.
  GraphicsReference name(7);
  name.text(160 + 40, 20 + 8, "VOLTAGE_", 0);
  EXPECT_TRUE(name.sameAs(screen(), 163, 23, 235, 33));
}

TEST_F(DisplayPictureTest, AGaugeWithoutATickLayoutStillGetsItsFaceAndName) {
  for (const double step : {0.0, -20.0, 1e-12}) {
    define(1, "SPEED", 3, 0, 100, step);
    DrawInstrumentScreen(d);
    GraphicsReference ref(7);
    ref.text(40, 28, "SPEED", 0);
    EXPECT_TRUE(ref.sameAs(screen(), 3, 23, 75, 33)) << step;
    // No tick beside the channel, whose frame is whole.
    EXPECT_TRUE(ColourBox(screen(), 0, {23, 37, 28, 172}).empty()) << step;
    EXPECT_EQ(px(22, 100), 0);
    EXPECT_EQ(px(15, 100), 8);
  }
  define(1, "SPEED", 3, 100, 100, 20);  // no span
  DrawInstrumentScreen(d);
  EXPECT_EQ(px(15, 100), 8);
}

TEST_F(DisplayPictureTest, ValueBoxWithFourSignificantDigitsAndBitsBoxWithTwoBytes) {
  show(2, 12345);
  show(3, 0x0F05);
  const InstrumentSlot& value = d.display.instruments.boxInstruments[0];
  const InstrumentSlot& bits = d.display.instruments.boxInstruments[1];
  GraphicsReference v(8);
  v.text(value.x + 40, value.y + 28, "   12.35", 11);
  EXPECT_TRUE(v.sameAs(screen(), value.x + 4, value.y + 19, value.x + 75, value.y + 35));
  GraphicsReference b(8);
  b.text(bits.x + 40, bits.y + 20, "00001111", 11);
  b.text(bits.x + 40, bits.y + 30, "00000101", 11);
  EXPECT_TRUE(b.sameAs(screen(), bits.x + 4, bits.y + 13, bits.x + 75, bits.y + 35));
  // A new value replaces the old one, nothing of it left.
  show(2, -1500);
  GraphicsReference v2(8);
  v2.text(value.x + 40, value.y + 28, "  -1.500", 11);
  EXPECT_TRUE(v2.sameAs(screen(), value.x + 4, value.y + 19, value.x + 75, value.y + 35));
}

TEST_F(DisplayPictureTest, TheErrorStateBoxFollowsErrCodeAndLeavesNoOldText) {
  show(4, 0x0302);
  EXPECT_TRUE(errorStateShows("Overvoltage", "Braking"));
  show(4, 0x0307);
  EXPECT_TRUE(errorStateShows("Overcurrent", "Braking"));
  show(4, 0);
  EXPECT_TRUE(errorStateShows("OK", "OK"));
  // Texts read anew from the converter while the screen is open leave nothing of the old.
  c.errorTexts[0] = "No error";
  c.errorTexts[1] = "Standstill";
  show(4, 0x0100);
  EXPECT_TRUE(errorStateShows("No error", "Standstill"));
}

// A value no frame has brought since the variable table was set up is no measurement: its
// box shows dashes, its bar stays empty, until the first frame; then the value as always.
TEST_F(DisplayPictureTest, AValueNotReceivedShowsDashesAndAnEmptyBar) {
  for (int v : {1, 2, 3}) c.valueReceived[v] = false;
  c.variableValues[1] = 50;
  c.variableValues[2] = 12345;
  c.variableValues[3] = 0x0F05;
  RefreshInstruments(d);
  const InstrumentSlot& value = d.display.instruments.boxInstruments[0];
  const InstrumentSlot& bits = d.display.instruments.boxInstruments[1];
  const std::string none(kNotReceivedText);
  GraphicsReference v(8);
  v.text(value.x + 40, value.y + 28, none, 11);
  EXPECT_TRUE(v.sameAs(screen(), value.x + 4, value.y + 19, value.x + 75, value.y + 35));
  GraphicsReference b(8);
  b.text(bits.x + 40, bits.y + 20, none, 11);
  b.text(bits.x + 40, bits.y + 30, none, 11);
  EXPECT_TRUE(b.sameAs(screen(), bits.x + 4, bits.y + 13, bits.x + 75, bits.y + 35));
  EXPECT_EQ(barRows(0), 0);

  show(1, 50);  // a frame with the same value as before: now it counts
  EXPECT_EQ(barRows(0), 69);
  show(2, 12345);
  GraphicsReference live(8);
  live.text(value.x + 40, value.y + 28, "   12.35", 11);
  EXPECT_TRUE(live.sameAs(screen(), value.x + 4, value.y + 19, value.x + 75, value.y + 35));
}

TEST_F(DisplayPictureTest, APassWithoutChangesDrawsNothing) {
  show(1, 30);
  EXPECT_FALSE(RefreshInstruments(d));
  c.variableValues[7] = 99;  // a variable without an instrument
  EXPECT_FALSE(RefreshInstruments(d));
  c.variableValues[3] = 1;
  EXPECT_TRUE(RefreshInstruments(d));
}

TEST_F(DisplayPictureTest, HelpAndTheParameterEditorComeBackToTheSamePicture) {
  run({"wait:300"});
  RefreshInstruments(d);
  const VgaPlanes before = screen();
  f.ui.watchFor("Display Instruments");
  f.ui.watchFor("Edit Parameter");
  run({"F10", "wait:300", "Esc", "wait:300", "p", "wait:300", "Esc", "wait:300"});
  EXPECT_TRUE(f.ui.saw("Display Instruments"));
  EXPECT_TRUE(f.ui.saw("Edit Parameter"));
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeGraphics);
  for (int y = 1; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(screen().pixel(x, y), before.pixel(x, y)) << x << "," << y;
  // Esc leaves the screen for the text screen.
  EXPECT_TRUE(run({"Esc"}));
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeText);
  EXPECT_TRUE(d.textScreenActive);
}

// A variable the customer level hides shows no instrument and takes no cell, whatever its
// flags say (they may come from a file written at another level); the flags stay as they are.
TEST_F(DisplayPictureTest, InstrumentsOfVariablesTheLevelHidesAreNotShown) {
  c.variableDefs[1].accessLevel = 1;
  c.variableDefs[2].accessLevel = 0;  // the value box
  c.variableDefs[3].accessLevel = 2;
  c.variableDefs[5].accessLevel = 0;  // the second bar gauge
  const struct {
    std::uint8_t level;
    std::size_t bars, boxes;
  } cases[] = {{0, 2, 2}, {1, 2, 2}, {2, 1, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.level));
    c.userLevel = k.level;
    EXPECT_FALSE(run({"wait:300"}));
    const auto& bars = d.display.instruments.barInstruments;
    const auto& boxes = d.display.instruments.boxInstruments;
    ASSERT_EQ(bars.size(), k.bars);
    ASSERT_EQ(boxes.size(), k.boxes);
    for (const auto& s : bars) EXPECT_TRUE(k.level < 2 || s.variable != 5);
    for (const auto& s : boxes) EXPECT_TRUE(k.level < 2 || s.variable != 2);
    // The bits box moves up to the first box cell, beside the one gauge.
    if (k.level == 2) {
      EXPECT_EQ(boxes[0].x, 80);
      EXPECT_EQ(px(80 + 40, 20 + 24), 8) << "the bits box's display area";
    }
  }
  EXPECT_EQ(c.variableDefs[2].instrD, 1);
  EXPECT_EQ(c.variableDefs[5].instrA, 1);
}

// With the simulator: the instruments move, "S" and "T" switch the converter's sending and
// the trace capture and show it on their buttons.
class DisplayWithConverterTest : public DisplayTest {
 protected:
  DisplayWithConverterTest() : DisplayTest("sim") {}
  void SetUp() override {
    f.run(Millis(200));
    ReadConfiguration(d);
    for (int v = 1; v <= 8; ++v) c.variableDefs[v].instrA = 1;
    for (int v = 9; v <= 30; ++v) c.variableDefs[v].instrD = 1;
    c.variableDefs[22].instrB = 1;
    c.variableDefs[4].sendFast = 1;
  }
};

// A configuration read while the converter sends only its fast list: the variables outside
// it have no value since the read and show none, those in it show theirs.
TEST_F(DisplayWithConverterTest, AfterAReadInFastModeOnlyTheFastListShowsValues) {
  SetFastList(d, true);
  f.run(Millis(300));
  f.ui.feed({"x"});  // a key typed meanwhile, which the read discards
  ReadConfiguration(d);
  ASSERT_TRUE(c.sendFastMode);
  run({"wait:1000"});
  EXPECT_TRUE(c.valueReceived[4]) << "in the fast list";
  EXPECT_FALSE(c.valueReceived[9]) << "outside the fast list";
  const InstrumentSlot& box = d.display.instruments.boxInstruments[0];
  ASSERT_EQ(box.variable, 9);
  GraphicsReference none(8);
  none.text(box.x + 40, box.y + 28, std::string(kNotReceivedText), 11);
  EXPECT_TRUE(none.sameAs(screen(), box.x + 4, box.y + 19, box.x + 75, box.y + 35));
}

// The converter comes back with another software version while the screen is open: the
// configuration is read again and the screen is drawn anew from it, title included.
TEST_F(DisplayWithConverterTest, AConfigurationReadUnderTheScreenDrawsItAnew) {
  f.sim().line().silence(f.machine().clock.now() + kMicrosPerSecond, 2 * kMicrosPerSecond,
                         "VCSW 9.99");
  const std::uint32_t reads = c.tableLoads;
  run({"wait:25000"});
  ASSERT_EQ(c.configName, "VCSW 9.99");
  ASSERT_GT(c.tableLoads, reads);
  const VgaPlanes shown = screen();
  DrawInstrumentScreen(d);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(shown.pixel(x, y), screen().pixel(x, y)) << "title bar at " << x << "," << y;
}

TEST_F(DisplayWithConverterTest, InstrumentsMoveAndSAndTSwitchTheirButtons) {
  run({"wait:1000"});
  const VgaPlanes early = screen();
  run({"wait:3000", "s", "wait:300", "t", "wait:300"});
  int changed = 0;
  for (const auto& s : d.display.instruments.boxInstruments) {
    bool same = true;
    for (int y = s.y + 19; y <= s.y + 35; ++y)
      for (int x = s.x + 4; x <= s.x + 75; ++x)
        same = same && screen().pixel(x, y) == early.pixel(x, y);
    changed += !same;
  }
  EXPECT_GT(changed, 10) << "values move";
  EXPECT_TRUE(c.sendFastMode);
  EXPECT_FALSE(c.CaptureFlag);
  EXPECT_EQ(d.display.buttonList, "Display,Parameter,Clr trace,Trace OFF,Send=FAST");
  run({"s", "wait:300", "t", "wait:300"});
  EXPECT_FALSE(c.sendFastMode);
  EXPECT_EQ(d.display.buttonList, "Display,Parameter,Clr trace,Trace ON,Send= ALL");
}

}  // namespace
}  // namespace durnax

#include "diagram/pane_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "diagram/diagram_search.h"
#include "graphics/graphics_screen.h"
#include "link/trace_record.h"
#include "lists/list_marks.h"
#include "lists/mask_catalogue.h"
#include "platform/pc/program_halt.h"
#include "store/xms_store.h"
#include "tests/harness/file_text.h"
#include "tests/harness/graphics_cells.h"
#include "tests/harness/ui_fixture.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

using testing::GraphicsCells;
using testing::UiFixture;

constexpr int kSpeed = 5, kTorque = 7, kCurrent = 9;
const std::string kDefaultKeys = "   ~F2~-opt_Y";

int Beeps(UiFixture& f) {
  int n = 0;
  for (const auto& e : f.machine().speaker.log()) n += e.hz == 800;
  return n;
}

// Splits a text into one key name a character, as typed.
std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.push_back(c == ' ' ? "Space" : std::string(1, c));
  return keys;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One pane over the graphics screen with two curves, a value axis 0..400 by 50 and a time
// axis 0..2 ms by 0.1 ms.
class DialogFixture : public UiFixture {
 public:
  DialogFixture() {
    Configuration& c = d().config;
    c.resyncPending = false;
    c.variableDefs[kSpeed].name = "Speed";
    c.variableDefs[kTorque].name = "Torque";
    c.variableDefs[kCurrent].name = "Current";
    SortVariables(c);
    GraphicsStart(d());
    DiagramPane& p = pane();
    p = DefaultPane();
    p.curves = {0, kSpeed, kTorque, 0, 0};
    p.curveBits = {0, 5, 0, 0x8001, 0};
    d().diagram.paneCount = 1;
  }

  DiagramPane& pane() { return d().diagram.panes[1]; }

  // The screen as it stood at the second wait for a key.
  VgaPlanes secondWait;
  std::vector<std::string> secondWaitLines;  // the dialog's lines then
  int waits = 0;
  void onInputWait(Machine& m) override {
    if (m.keyboard.empty() && ++waits == 2) {
      secondWait = m.vga;
      for (int i = 0; i <= kPaneList.last; ++i) secondWaitLines.push_back(d().ui.line(i));
    }
    UiFixture::onInputWait(m);
  }

  // Runs the dialog on pane 1 (or the time scale on pane 0) with these keys.
  void run(const std::vector<std::string>& keys, int a = 1) {
    feed(keys);
    try {
      if (a == 0)
        PaneDialog(d(), 0, kTimeScaleMask.name, "", kTimeScaleMask.list);
      else if (pane().paneMode == kPaneXy)
        PaneDialog(d(), a, kPaneXyMask.name, kDefaultKeys, kPaneXyMask.list);
      else
        PaneDialog(d(), a, kPaneDefaultMask.name, kDefaultKeys, kPaneDefaultMask.list);
    } catch (const ProgramHalt& halt) {
      ADD_FAILURE() << "the dialog still waited after the last key (halt " << halt.code << ")";
    }
  }

  // The row of the dialog that shows mask line i, as the graphics screen shows it.
  std::string maskLine(int i) {
    const ListState& list = kPaneList;
    return GraphicsCells(machine().vga, list.x, list.y + i, list.width);
  }
  std::string dialogRows() {
    std::string all;
    for (int i = 0; i <= kPaneList.last; ++i) all += maskLine(i) + "\n";
    return all;
  }
};

bool SamePane(const DiagramPane& a, const DiagramPane& b) {
  std::uint8_t x[kPaneRecordBytes], y[kPaneRecordBytes];
  EncodePane(a, x);
  EncodePane(b, y);
  return std::equal(x, x + kPaneRecordBytes, y);
}

TEST(PaneDialog, ShowsThePaneInItsFields) {
  DialogFixture f;
  f.run({"Esc"});
  const std::string rows = f.dialogRows();
  // Curves by name, curve bits as 16 digits, the value and time axes, the current mode and
  // unit marked by a triangle.
  EXPECT_NE(f.maskLine(1).find("Speed"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(1).find("0000000000000101"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(3).find("Torque"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(5).find("1000000000000001"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(10).find("  400.00"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(12).find("    0.00"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(14).find("   50.00"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(10).find("       2"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(16).find("\x10 curves over time"), std::string::npos) << rows;
  EXPECT_NE(f.maskLine(18).find("\x10 ms"), std::string::npos) << rows;
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\x10'), 2) << rows;
}

TEST(PaneDialog, F1WritesTheEditsBackAndEscDoesNot) {
  for (const bool keep : {true, false}) {
    DialogFixture f;
    const DiagramPane before = f.pane();
    // Alt+Y to the top of the value axis, a new value; the field shows it at once.
    f.run(std::vector<std::string>{"A-y"} + Typed("350") + std::vector<std::string>{"Enter"} +
          std::vector<std::string>{keep ? "F1" : "Esc"});
    EXPECT_NE(f.maskLine(10).find("  350.00"), std::string::npos) << f.dialogRows();
    if (keep) {
      DiagramPane expected = before;
      expected.yMax = 350;
      EXPECT_TRUE(SamePane(f.pane(), expected));
    } else {
      EXPECT_TRUE(SamePane(f.pane(), before));
    }
    EXPECT_EQ(Beeps(f), 0);
  }
}

TEST(PaneDialog, FieldEdits) {
  using Change = std::function<void(DiagramPane&)>;
  struct Case {
    const char* name;
    Change before;  // nothing: the fixture's pane
    std::vector<std::string> keys;
    Change expected;  // nothing: the pane stays as it was
    int beeps;
    int line = -1;  // a mask line that shows `text` when the dialog has ended
    const char* text = "";
  };
  const Change none;
  const std::vector<std::string> enter{"Enter"}, f1{"F1"}, esc{"Esc"};
  // The cursor starts on curve 1. Mask lines with fields: curves 1..4 on lines 1, 3, 5 and
  // 7 (their bits the second field), the axes on lines 10, 12 and 14, modes 16, units 18.
  const std::vector<std::string> toYMin{"A-y", "Down"};
  const std::vector<std::string> toTimeStep{"A-t", "Down", "Down"};
  const std::vector<std::string> toBits3{"Down", "Down", "Right"};
  const auto millis1000 = [](DiagramPane& p) {
    p.timeEnd = 1000;
    p.timeStep = 100;
  };
  const Case cases[] = {
      {"a real beyond 100000 is ignored", none,
       std::vector<std::string>{"A-y"} + Typed("200000") + enter + f1, none, 0, 10, "  400.00"},
      {"the longest real the field takes is read whole", [](DiagramPane& p) { p.yStep = 50000; },
       toYMin + Typed("-99999.999") + enter + f1,
       [](DiagramPane& p) { p.yMin = Real6::FromDouble(-99999.999); }, 0, 12, "-100000.00"},
      {"text that is no number is ignored", none,
       std::vector<std::string>{"A-y"} + Typed("4OO") + enter + f1, none, 0},
      {"yMin equal to yMax beeps at once and F1 beeps again", none,
       toYMin + Typed("400") + enter + f1 + esc, none, 2, 12, "  400.00"},
      {"a time step below a 120th of the range beeps", millis1000,
       toTimeStep + Typed("0.8") + enter + f1 + esc, none, 2},
      {"a time step of a 120th passes", millis1000, toTimeStep + Typed("0.9") + enter + f1,
       [](DiagramPane& p) { p.timeStep = 9; }, 0},
      {"curve bits of curve 3 from binary digits", none, toBits3 + Typed("1010") + enter + f1,
       [](DiagramPane& p) { p.curveBits[3] = 10; }, 0, 5, "0000000000001010"},
      {"curve bits with another digit are ignored", none, toBits3 + Typed("10201") + enter + f1,
       none, 0},
      {"a curve chosen by name", none,
       std::vector<std::string>{"Down", "Down", "Enter", "C", "u", "Enter"} + f1,
       [](DiagramPane& p) { p.curves[3] = kCurrent; }, 0, 5, "Current"},
      {"an empty name removes the curve", none,
       std::vector<std::string>{"Down", "Enter", "Backspace", "Enter"} + f1,
       [](DiagramPane& p) { p.curves[2] = 0; }, 0},
      // The chooser of an empty curve opens on the first name, highlighted: Enter takes it.
      {"Enter on an empty curve's empty search line takes the highlighted name", none,
       std::vector<std::string>{"Down", "Down", "Enter", "Enter"} + f1,
       [](DiagramPane& p) { p.curves[3] = kCurrent; }, 0, 5, "Current"},
      {"the highlight moved in the list is taken", none,
       std::vector<std::string>{"Down", "Down", "Enter", "Tab", "Down", "Enter"} + f1,
       [](DiagramPane& p) { p.curves[3] = kSpeed; }, 0},
      {"a search line typed and emptied again chooses none", none,
       std::vector<std::string>{"Down", "Down", "Enter", "x", "Backspace", "Enter"} + f1, none, 0},
      {"the chooser left with Esc keeps the curve", none,
       std::vector<std::string>{"Enter", "Esc"} + f1, none, 0},
      {"times shown and read in seconds once the unit is sec", none,
       std::vector<std::string>{"A-b", "Enter", "A-t"} + Typed("1") + enter +
           std::vector<std::string>{"Down", "Down"} + Typed("0.5") + enter + f1,
       [](DiagramPane& p) {
         p.timeUnit = 1;
         p.timeEnd = 10000;
         p.timeStep = 5000;
       },
       1,  // the old step is too small for the new end until it is set too
       14, "     0.5"},
      {"the current mode changes nothing and does not end the dialog", none,
       std::vector<std::string>{"A-m", "Enter"} + esc, none, 0},
      {"another mode ends the dialog and keeps the values", none,
       std::vector<std::string>{"A-y", "Down", "Down"} + Typed("25") + enter +
           std::vector<std::string>{"A-m", "Right", "Enter"},
       [](DiagramPane& p) {
         p.yStep = 25;
         p.paneMode = kPaneXy;
       },
       0},
      {"a jump to a field the mask lacks leaves the cursor", none,
       std::vector<std::string>{"A-y", "A-x"} + Typed("300") + enter + f1,
       [](DiagramPane& p) { p.yMax = 300; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogFixture f;
    if (c.before) c.before(f.pane());
    DiagramPane expected = f.pane();
    if (c.expected) c.expected(expected);
    f.run(c.keys);
    EXPECT_TRUE(SamePane(f.pane(), expected));
    EXPECT_EQ(Beeps(f), c.beeps);
    if (c.line >= 0) {
      EXPECT_NE(f.maskLine(c.line).find(c.text), std::string::npos) << f.dialogRows();
    }
  }
}

TEST(PaneDialog, F2OptimisesThePaneItselfAlsoWhenLeftWithEsc) {
  DialogFixture f;
  Durnax& d = f.d();
  d.traceStore.sizeKb = 16;
  ReserveTraceStore(d);
  // Speed from 10 to 90, Torque far above; the data on page 0, the empty page 1 the oldest.
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i <= 8; ++i)
    for (const TraceRecord& r :
         {TraceRecord{kSpeed, static_cast<std::int16_t>(10 + 10 * i), 1000u + 100u * i},
          TraceRecord{kTorque, static_cast<std::int16_t>(5000 + i), 1050u + 100u * i}}) {
      const auto b = EncodeTraceRecord(r);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
  XmsStore(d, bytes.data(), d.traceStore.handle, 0, static_cast<std::uint32_t>(bytes.size()));
  d.traceStore.writePos = 8192;
  PrepareDiagramData(d);

  // Torque taken out of the dialog's copy, then opt_Y over Speed alone: NiceScale of 10..90
  // on 439 rows gives 8..92 in steps of 4.
  f.run({"Down", "Enter", "Backspace", "Enter", "F2", "Esc"});
  DiagramPane expected = DefaultPane();
  expected.curves = {0, kSpeed, 0, 0, 0};
  expected.curveBits = f.pane().curveBits;
  expected.yMin = 8;
  expected.yMax = 92;
  expected.yStep = 4;
  EXPECT_TRUE(SamePane(f.pane(), expected));
  EXPECT_NE(f.maskLine(10).find("   92.00"), std::string::npos) << f.dialogRows();
}

TEST(PaneDialog, AValueWiderThanItsFieldIsShownCutWithAMark) {
  DialogFixture f;
  f.pane().yMax = Real6::FromDouble(12345678.9);
  f.pane().yStep = Real6::FromDouble(1000000);
  f.run({"Esc"});
  // "12345678.90" in a field of ten: nine characters and the mark, the closing box intact.
  EXPECT_NE(f.maskLine(10).find("12345678.\xAF    end"), std::string::npos) << f.dialogRows();
}

TEST(PaneDialog, ANameWiderThanItsFieldIsShownCutAndChosenFromInFull) {
  DialogFixture f;
  Configuration& c = f.d().config;
  c.variableDefs[kSpeed].name = "Speed limit rear";
  c.variableDefs[kCurrent].name = "Speed";
  SortVariables(c);
  // A mask of the project's own with fields of six characters below its heading.
  const std::string pick = "\x9D", edit = "\x9C";
  testing::WriteFile(f.directory() / "DURNAX.MSK", "#Timing Default\r\nNarrow\r\n " + pick +
                                                       "A     " + pick + " " + edit + "E     " +
                                                       edit + "\r\n");
  // The chooser's search line starts from the whole name.
  f.run({"Enter", "Enter", "Esc"});
  EXPECT_EQ(f.pane().curves[1], kSpeed);
  EXPECT_NE(f.maskLine(1).find("Speed\xAF   400\xAF"), std::string::npos) << f.dialogRows();
  bool shown = false;
  for (int row = 1; row <= 40; ++row)
    for (std::uint8_t ink : {colour::kBlack, colour::kWhite})
      shown = shown || GraphicsCells(f.secondWait, 1, row, 80, ink).find("Speed limit rear") !=
                           std::string::npos;
  EXPECT_TRUE(shown);
}

TEST(PaneDialog, TimeScaleDialogEditsPaneZero) {
  DialogFixture f;
  DiagramPane& zero = f.d().diagram.panes[0];
  zero = DefaultPane();
  // The time scale mask has no curves: Alt+V stays on the first field, the end time.
  f.run(std::vector<std::string>{"A-v"} + Typed("100") +
            std::vector<std::string>{"Enter", "Down", "Down"} + Typed("10") +
            std::vector<std::string>{"Enter", "F1"},
        0);
  DiagramPane expected = DefaultPane();
  expected.timeEnd = 1000;
  expected.timeStep = 100;
  EXPECT_TRUE(SamePane(zero, expected));
}

// Each field's box reaches two pixels into the rows above and below it; the rows drawn after
// it leave it whole. The choices of one group stand in one column.
TEST(PaneDialog, EveryFieldBoxIsWholeAndTheChoicesLineUp) {
  struct Case {
    const char* mask;
    int pane;
    bool xy;
    ListState list;
  } const cases[] = {{"Time Scale", 0, false, kTimeScaleList},
                     {"Timing Default", 1, false, kPaneList},
                     {"Timing X-Y", 1, true, kPaneList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    DialogFixture f;
    if (c.xy) f.pane().paneMode = kPaneXy;
    f.run({"Down", "Esc"}, c.pane);
    ASSERT_FALSE(f.secondWaitLines.empty());
    std::set<int> choiceColumns;
    for (int i = 0; i <= c.list.last; ++i) {
      const std::string& line = f.secondWaitLines[static_cast<std::size_t>(i)];
      for (int n = 1; n <= FieldCount(line); ++n) {
        const FieldPlace p = LocateField(line, n);
        const int x1 = 8 * (c.list.x + p.column) - 12, x2 = 8 * (c.list.x + p.column + p.width) - 4;
        const int y1 = 12 * (c.list.y + i - 1) - 2, y2 = 12 * (c.list.y + i) + 2;
        // Sunken boxes are lit from below, raised ones from above; the right edge takes the
        // top's last pixel.
        const bool sunken = p.type == list_mark::kEditField;
        int gaps = 0;
        for (int x = x1; x <= x2; ++x) {
          gaps += f.secondWait.pixel(x, y2) != (sunken ? colour::kWhite : colour::kDarkGrey);
          if (x < x2)
            gaps += f.secondWait.pixel(x, y1) != (sunken ? colour::kDarkGrey : colour::kWhite);
        }
        EXPECT_EQ(gaps, 0) << "line " << i << ", field " << n;
        if (p.type == list_mark::kPickField && p.width == 1) choiceColumns.insert(p.column);
      }
    }
    if (c.pane == 0) {
      EXPECT_EQ(choiceColumns.size(), 1u) << "the units one under the other";
    }
  }
}

TEST(ValidatePane, CodesOfTheChecksTheLastFailingOneReported) {
  struct Case {
    double yMin, yMax, yStep;
    std::int32_t start, end, step;
    int code;
  };
  const Case cases[] = {
      {0, 400, 50, 0, 20, 1, 0},
      {0, 0.0005, 0.0001, 0, 20, 1, 1},  // yMin + 0.001 > yMax
      {0, 100, 1.9, 0, 20, 1, 2},        // more than 50 ticks
      {0, 100, 0, 0, 20, 1, 2},          // no step at all
      {0, 100, 200, 0, 20, 1, 3},        // a step beyond the range
      {0, 100, 25, 20, 20, 0, 4},        // an empty time range
      {0, 100, 25, 20, 20, 1, 6},        // ... with a step beyond it
      {0, 100, 25, 0, 1000, 8, 5},       // 1000 / 120 > 8
      {0, 100, 25, 0, 1000, 9, 0},
      {0, 100, 25, 0, 20, 30, 6},  // a time step beyond the range
      {0, 100, 25, 0, 20, -1, 5},
      {400, 0, 50, 0, 20, 1, 3},  // an upside-down axis fails 1 and 3
      {0, 100, 25, INT32_MIN, INT32_MAX, 100000000, 0},
  };
  UiFixture f;
  for (const Case& c : cases) {
    const int beepsBefore = Beeps(f);
    DiagramPane p = DefaultPane();
    p.yMin = Real6::FromDouble(c.yMin);
    p.yMax = Real6::FromDouble(c.yMax);
    p.yStep = Real6::FromDouble(c.yStep);
    p.timeStart = c.start;
    p.timeEnd = c.end;
    p.timeStep = c.step;
    EXPECT_EQ(ValidatePane(f.d(), p), c.code)
        << c.yMin << ".." << c.yMax << " by " << c.yStep << ", " << c.start << ".." << c.end
        << " by " << c.step;
    EXPECT_EQ(Beeps(f) - beepsBefore, c.code != 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace durnax

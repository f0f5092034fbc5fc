#include <gtest/gtest.h>

#include <fstream>

#include "graphics/graphics_screen.h"
#include "tests/harness/floor_fixture.h"
#include "tests/harness/pixel_box.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;
using Planes = decltype(VgaPlanes::planes);

// The graphics screen on, with a picture in which every pixel differs from its neighbours, so
// that a restore one pixel off or one plane short shows.
void StartBusyPicture(UiContext& d) {
  GraphicsStart(d);
  GraphicsLibrary& lib = d.graphics.library;
  for (int y = 0; y < VgaPlanes::kHeight; ++y)
    for (int x = 0; x < VgaPlanes::kWidth; ++x)
      lib.putPixel(x, y, static_cast<std::uint8_t>((x + 3 * y + x * y / 7) % 16));
}

std::uint8_t Pixel(UiContext& d, int x, int y) {
  return d.graphics.library.getPixel(x, y);
}

// Whether any pixel of the rectangle has the colour.
bool AnyPixel(UiContext& d, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  return !testing::ColourBox(d.machine.vga, colour, {x1, y1, x2, y2}).empty();
}

TEST(GraphicsWindow, PanelFramesTitleAndRedKeysAndClosingRestoresThePicture) {
  UiFloorFixture f;
  UiContext& d = f.d();
  StartBusyPicture(d);
  const Planes before = f.machine().vga.planes;
  d.ui.setLine(7, "a list line");

  // A message box has a red background: its key bar is shown on the graphics screen anyway.
  OpenMessageBox(d, 40, 10, "Hello", "Note", "~E~sc");
  // Columns 36 to 43, rows 9 to 11: pixels 288..352 across, 84..144 down.
  EXPECT_EQ(Pixel(d, 288, 100), colour::kWhite);      // raised frame, left edge
  EXPECT_EQ(Pixel(d, 352, 100), colour::kDarkGrey);   // raised frame, right edge
  EXPECT_EQ(Pixel(d, 353, 100), colour::kLightGrey);  // the panel reaches one pixel further
  EXPECT_EQ(Pixel(d, 293, 110), colour::kDarkGrey);   // sunken inner frame, left edge
  EXPECT_EQ(Pixel(d, 295, 106), kPanelGrey);          // inner panel
  EXPECT_TRUE(AnyPixel(d, 300, 89, 340, 99, colour::kBlack));  // title
  EXPECT_TRUE(AnyPixel(d, 300, 129, 340, 139, colour::kRed));  // "E" of the key bar
  EXPECT_TRUE(AnyPixel(d, 300, 129, 340, 139, colour::kBlack));
  // The message in a text cell: black on the panel grey.
  EXPECT_TRUE(AnyPixel(d, 296, 109, 335, 119, colour::kBlack));
  EXPECT_EQ(d.ui.graphicsSaveDepth, 1);

  const Planes withBox = f.machine().vga.planes;
  OpenWindow(d, 20, 5, 60, 15, colour::kWhite, colour::kCyan, true, "Second", "", kSingleFrame);
  EXPECT_EQ(d.ui.graphicsSaveDepth, 2);
  CloseWindow(d);
  EXPECT_TRUE(f.machine().vga.planes == withBox);
  CloseWindow(d);
  EXPECT_TRUE(f.machine().vga.planes == before);
  EXPECT_EQ(d.ui.graphicsSaveDepth, 0);
  EXPECT_EQ(d.ui.line(7), "a list line");
  // The text screen's window stack was not touched.
  EXPECT_EQ(d.ui.screenSaveOffset, 0u);
}

TEST(GraphicsWindow, WindowsThatCannotBeSavedAreDrawnAndLeftOnClosing) {
  struct Case {
    const char* what;
    int savedFirst;      // windows opened and saved before the one under test
    int x1, y1, x2, y2;  // the window under test
    std::uint32_t xmsKb = 16384;
  };
  const Case cases[] = {
      {"a fourth level", 3, 25, 8, 35, 10},
      // 632 x 300 pixels need some 96 000 bytes, more than lineBuffer holds.
      {"an area larger than lineBuffer", 0, 1, 2, 78, 24},
      // The text screen's save block takes 64 of the 100 KB.
      {"no block to park lineBuffer in", 0, 10, 5, 40, 12, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiFloorFixture f(c.xmsKb);
    UiContext& d = f.d();
    StartBusyPicture(d);
    const Planes before = f.machine().vga.planes;
    d.ui.setLine(0, "kept");
    for (int i = 0; i < c.savedFirst; ++i)
      OpenWindow(d, 10 + 5 * i, 4 + i, 50 + 2 * i, 14 + i, 0, 0, true, "Level", "", kSingleFrame);
    const int depth = d.ui.graphicsSaveDepth;
    EXPECT_EQ(depth, c.savedFirst);
    const std::vector<std::uint8_t> lines = d.ui.lineBuffer;
    const Planes under = f.machine().vga.planes;

    OpenWindow(d, c.x1, c.y1, c.x2, c.y2, 0, 0, true, "Unsaved", "", kSingleFrame);
    EXPECT_FALSE(f.machine().vga.planes == under);  // drawn
    EXPECT_EQ(d.ui.graphicsSaveDepth, depth);
    EXPECT_EQ(d.ui.lineBuffer, lines);
    const Planes drawn = f.machine().vga.planes;
    CloseWindow(d);
    // Nothing was saved behind it, and the window below keeps its own saved area.
    EXPECT_TRUE(f.machine().vga.planes == drawn);
    EXPECT_EQ(d.ui.graphicsSaveDepth, depth);

    // The fourth window lies inside the third, so closing the saved ones clears it too.
    for (int i = 0; i < c.savedFirst; ++i) CloseWindow(d);
    if (c.savedFirst > 0) {
      EXPECT_TRUE(f.machine().vga.planes == before);
    }
    EXPECT_EQ(d.ui.line(0), "kept");
  }
}

// Notes the picture each time a key is typed.
class PictureMoments : public UiFloorFixture {
 public:
  std::vector<Planes> pictures;
  void onInputWait(Machine& m) override {
    const Planes now = m.vga.planes;
    UiFloorFixture::onInputWait(m);
    if (!m.keyboard.empty()) pictures.push_back(now);
  }
};

TEST(GraphicsLineEditor, FieldBoxProposalCursorAndResult) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
    int outcome;
  };
  const Case cases[] = {
      {{"End", "5", "Enter"}, "43215", edit_outcome::kEnter},
      // Esc has no former screen text to give back on the graphics screen.
      {{"End", "5", "Esc"}, "", edit_outcome::kEscaped},
  };
  for (const Case& c : cases) {
    PictureMoments f;
    UiContext& d = f.d();
    GraphicsStart(d);
    f.feed(c.keys);
    int outcome = edit_outcome::kEscaped;
    // Field at column 10, row 5, 8 wide: cells x 72..135, y 48..59.
    const std::string text = EditLine(d, 10, 5, 8, "4321", outcome);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(outcome, c.outcome);

    // The sunken box: dark grey left and top, white right and bottom.
    EXPECT_EQ(Pixel(d, 68, 50), colour::kDarkGrey);
    EXPECT_EQ(Pixel(d, 100, 46), colour::kDarkGrey);
    EXPECT_EQ(Pixel(d, 140, 50), colour::kWhite);
    EXPECT_EQ(Pixel(d, 100, 62), colour::kWhite);

    ASSERT_EQ(f.pictures.size(), 3u);
    GraphicsLibrary& lib = d.graphics.library;
    auto at = [&](const Planes& p, int x, int y) {
      const Planes now = f.machine().vga.planes;
      f.machine().vga.planes = p;
      const std::uint8_t v = lib.getPixel(x, y);
      f.machine().vga.planes = now;
      return v;
    };
    // The proposal: white on a blue bar over the four characters only.
    EXPECT_EQ(at(f.pictures[0], 72, 49), colour::kBlue);
    EXPECT_EQ(at(f.pictures[0], 110, 49), kPanelGrey);
    // Waiting for the next key: the cursor bar behind the text (column 14) on the cell's
    // last two pixel rows, the row above it untouched.
    for (int x = 104; x <= 111; ++x) {
      EXPECT_EQ(at(f.pictures[1], x, 59), colour::kBlack);
      EXPECT_EQ(at(f.pictures[1], x, 60), colour::kBlack);
      EXPECT_EQ(at(f.pictures[1], x, 58), kPanelGrey);
    }
    EXPECT_EQ(at(f.pictures[1], 103, 59), kPanelGrey);
    // After the next key the bar has moved on with the cursor and left no trace.
    EXPECT_EQ(at(f.pictures[2], 111, 60), kPanelGrey);
    EXPECT_EQ(at(f.pictures[2], 112, 60), colour::kBlack);
    EXPECT_EQ(Pixel(d, 112, 60), kPanelGrey);
  }
}

TEST(GraphicsLineEditor, TextQuestionLeavesThePictureAsItWas) {
  UiFloorFixture f;
  UiContext& d = f.d();
  StartBusyPicture(d);
  const Planes before = f.machine().vga.planes;
  const int blocks = d.xms.xmsHandleCount;
  f.feed({"a", "b", "Enter"});
  EXPECT_EQ(AskText(d, "Find: "), "ab");
  EXPECT_TRUE(f.machine().vga.planes == before);
  EXPECT_EQ(d.xms.xmsHandleCount, blocks);
  EXPECT_EQ(d.ui.graphicsSaveDepth, 0);
}

TEST(GraphicsHelp, ShownOnTheTextScreenAndThePictureComesBack) {
  UiFloorFixture f;
  UiContext& d = f.d();
  std::ofstream(f.directory() / "DURNAX.HLP") << "#Timing Diagram\nPanes and cursors\n";
  StartBusyPicture(d);
  const Planes before = f.machine().vga.planes;
  f.watchFor("Panes and cursors");
  f.feed({"Esc"});
  ShowHelp(d, "Timing Diagram");
  EXPECT_TRUE(f.saw("Panes and cursors"));
  EXPECT_FALSE(d.textScreenActive);
  EXPECT_FALSE(TextScreenShown(d));
  // Everything but the top pixel row, which comes back as a line in the colour of the
  // graphics mode entered again.
  const Planes& after = f.machine().vga.planes;
  constexpr int kRowBytes = VgaPlanes::kWidth / 8;
  for (int p = 0; p < 4; ++p)
    EXPECT_TRUE(
        std::equal(after[p].begin() + kRowBytes, after[p].end(), before[p].begin() + kRowBytes));
  EXPECT_EQ(Pixel(d, 0, 0), colour::kWhite);
  EXPECT_EQ(Pixel(d, 639, 0), colour::kWhite);
}

}  // namespace
}  // namespace durnax

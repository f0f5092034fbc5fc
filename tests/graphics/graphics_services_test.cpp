// The graphics services' pictures: start and stop, markers, boxes, text cells, labels,
// buttons, the button bar and the title bar, and the picture kept in the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/boxes.h"
#include "graphics/buttons.h"
#include "graphics/graphics_screen.h"
#include "graphics/graphics_text.h"
#include "graphics/markers.h"
#include "graphics/title_bar.h"
#include "graphics/xms_picture_store.h"
#include "platform/pc/program_halt.h"
#include "tests/harness/floor_fixture.h"
#include "tests/harness/pixel_box.h"

namespace durnax {
namespace {

using Box = testing::PixelBox;
using testing::ColourBox;

// Colours change every 3 pixels across and by 5 from row to row, so a shifted or lost pixel almost
// always differs from the copy.
void Scribble(VgaPlanes& vga) {
  for (int y = 0; y < VgaPlanes::kHeight; ++y)
    for (int x = 0; x < VgaPlanes::kWidth; ++x)
      vga.setPixel(x, y, static_cast<std::uint8_t>((x / 3 + y * 5) % 16));
}

class GraphicsServicesTest : public ::testing::Test {
 protected:
  GraphicsServicesTest() {
    PrepareGraphics(d);
    GraphicsStart(d);
  }
  const VgaPlanes& vga() const { return m.vga; }

  // Declared first because d is built from m, and members are built in declaration order.
  Machine m{MachineOptions::VirtualTime()};
  GraphicsContext d{m};
  GraphicsState& g = d.graphics;
};

TEST_F(GraphicsServicesTest, StartSetsTheCommonStateAndStopGoesBackToText) {
  EXPECT_EQ(m.video.mode, TextVideo::kModeGraphics);
  EXPECT_FALSE(d.textScreenActive);
  EXPECT_EQ(g.maxX, 639);
  EXPECT_EQ(g.maxY, 479);
  EXPECT_EQ(m.vga.palette[kPanelGrey].r, 42);
  EXPECT_EQ(m.vga.palette[kPanelGrey].g, 44);
  EXPECT_EQ(m.vga.palette[kPanelGrey].b, 44);
  // GraphicsStart fills the whole 640x480 screen with dark grey.
  EXPECT_EQ(ColourBox(vga(), colour::kDarkGrey), (Box{0, 0, 639, 479}));
  GraphicsStop(d);
  EXPECT_TRUE(d.textScreenActive);
  EXPECT_EQ(m.video.mode, TextVideo::kModeText);
}

TEST_F(GraphicsServicesTest, MarkersAreSquareOutlinesPastedOnlyInsideTheViewport) {
  PutMarker(g, 20, 30, 11);
  // A marker at (20,30) is a 4x4 outline from one pixel left and above to two pixels right and
  // below.
  EXPECT_EQ(ColourBox(vga(), 11), (Box{19, 29, 22, 32}));
  EXPECT_EQ(vga().pixel(20, 30), colour::kDarkGrey);  // the inside as captured

  g.library.clearDevice();
  g.library.setViewport(50, 20, 639, 100, true);
  const int w = g.library.viewport().width(), h = g.library.viewport().height();
  // Points just outside the viewport on any side draw nothing at all.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {w + 1, 0}, {0, h + 1}}) PutMarker(g, x, y, 9);
  PutMarker(g, 5, 5, 8);  // no such marker
  EXPECT_EQ(ColourBox(vga(), colour::kDarkGrey), (Box{0, 0, 639, 479}));
  EXPECT_TRUE(ColourBox(vga(), colour::kLightGreen).empty());
  // The outline would start at (49,19) on the screen; clipping to the viewport's origin (50,20)
  // leaves 50..52 by 20..22.
  PutMarker(g, 0, 0, 10);  // on the corner: cut by the viewport's clipping
  EXPECT_EQ(ColourBox(vga(), colour::kLightGreen), (Box{50, 20, 52, 22}));
  // width() and height() are 589 and 80 here, so this marker is centred near the viewport's lower
  // right corner (639,100). Clipping leaves only 638..639 by 99..100.
  PutMarker(g, w, h, 12);
  EXPECT_EQ(ColourBox(vga(), colour::kLightRed), (Box{638, 99, 639, 100}));
}

TEST_F(GraphicsServicesTest, BoxesHaveTheirLightAndDarkEdges) {
  g.library.clearDevice();
  SunkenBox(g, 10, 20, 30, 40);
  EXPECT_EQ(vga().pixel(10, 30), colour::kDarkGrey);
  // The white edges of a sunken box are its right and bottom ones. They span the full box, so the
  // white bounds equal the box's corners.
  EXPECT_EQ(ColourBox(vga(), colour::kWhite), (Box{10, 20, 30, 40}));
  EXPECT_EQ(vga().pixel(30, 20), colour::kWhite);  // the right edge starts at the top
  EXPECT_EQ(vga().pixel(29, 20), colour::kDarkGrey);
  // A raised box is the reverse: white on the left, dark grey on the right and bottom.
  RaisedBox(g, 100, 20, 130, 40);
  EXPECT_EQ(vga().pixel(100, 30), colour::kWhite);
  EXPECT_EQ(vga().pixel(130, 30), colour::kDarkGrey);
  EXPECT_EQ(vga().pixel(115, 40), colour::kDarkGrey);
}

TEST_F(GraphicsServicesTest, CellTextIsABarWithTheTextCentredOnTheCellRow) {
  CellText(g, 3, 2, "HH");  // x 16, 2 characters, centre row 18
  // The bar reaches one pixel left of the text and two past its 16 pixels, and runs 6 rows above
  // and below the centre row. With row r centred at 12r - 6, row 2 gives 18 and row 4 gives 42.
  EXPECT_EQ(ColourBox(vga(), kPanelGrey), (Box{15, 12, 33, 24}));
  EXPECT_EQ(ColourBox(vga(), colour::kBlack), (Box{16, 15, 30, 21}));
  CellTextHighlighted(g, 3, 4, "HH");
  EXPECT_EQ(ColourBox(vga(), colour::kBlue), (Box{15, 36, 33, 48}));
  EXPECT_EQ(ColourBox(vga(), colour::kWhite), (Box{16, 39, 30, 45}));
}

TEST_F(GraphicsServicesTest, LabelsAroundAPoint) {
  struct Case {
    int position;
    int left, baseline;
  };
  // "HH" is 16 pixels wide; the capitals end two rows above the baseline.
  for (Case c : {Case{1, 300 - 16 - 4, 199}, Case{2, 300 - 8, 199}, Case{3, 300, 199},
                 Case{4, 280, 205}, Case{5, 292, 205}, Case{6, 300, 205}, Case{7, 280, 216},
                 Case{8, 292, 216}, Case{9, 300, 216}}) {
    // The screen is cleared for each case so the light grey bounds hold only this label.
    g.library.clearDevice();
    g.library.setColor(colour::kLightGrey);
    LabelAt(g, 300, 200, "HH", c.position);
    Box b = ColourBox(vga(), colour::kLightGrey);
    EXPECT_EQ(b.x1, c.left) << c.position;
    EXPECT_EQ(b.y2, c.baseline - 2) << c.position;
  }
  // At the point's height the capitals are centred on it.
  g.library.clearDevice();
  LabelAt(g, 300, 200, "HH", 5);
  Box b = ColourBox(vga(), colour::kLightGrey);
  EXPECT_EQ(200 - b.y1, b.y2 - 200);
}

TEST_F(GraphicsServicesTest, AccentTextDrawsTheMarkedPartRed) {
  // The '~' marks are dropped and each part is blanked in the other string, so the two strings
  // have the same length and line up by column. An unclosed mark accents the rest of the text.
  EXPECT_EQ(SplitAccent("<~F1~> Help"),
            (std::pair<std::string, std::string>{"<  > Help", " F1      "}));
  EXPECT_EQ(SplitAccent("~Esc"), (std::pair<std::string, std::string>{"   ", "Esc"}));
  g.library.setTextJustify(HorizontalAlign::Left, VerticalAlign::Top);
  AccentText(g, 100, 50, "<~F1~> Help");
  Box red = ColourBox(vga(), colour::kRed);
  // "F1" is characters 2 and 3, at 8 pixels each from x = 100, so the red lies within 108..123.
  EXPECT_GE(red.x1, 108);
  EXPECT_LE(red.x2, 123);
  Box black = ColourBox(vga(), colour::kBlack);
  EXPECT_GE(black.x1, 100);
  EXPECT_LE(black.x2, 100 + 9 * 8 - 1);
  EXPECT_TRUE(ColourBox(vga(), colour::kBlack, {108, 50, 123, 57}).empty());
}

TEST_F(GraphicsServicesTest, ButtonShowsItsFirstCapitalInYellow) {
  DrawButton(g, 100, 100, "Send=FAST", colour::kWhite);
  EXPECT_EQ(vga().pixel(100, 100), colour::kDarkGrey);
  EXPECT_EQ(vga().pixel(179, 117), colour::kDarkGrey);
  // (101,110) lies on the white left edge and (110,103) on the cyan face.
  EXPECT_EQ(vga().pixel(101, 110), colour::kWhite);
  EXPECT_EQ(vga().pixel(110, 103), colour::kCyan);
  // 9 characters from x = 140 - 36; the S is the first cell, the later capitals stay white.
  Box yellow = ColourBox(vga(), colour::kYellow);
  EXPECT_GE(yellow.x1, 104);
  EXPECT_LE(yellow.x2, 111);
  EXPECT_LE(yellow.y2, 114);
  EXPECT_FALSE(ColourBox(vga(), colour::kWhite, {144, 104, 175, 115}).empty());  // "FAST"
  // The button leaves the text justification set to centre and bottom, and later text inherits it.
  EXPECT_EQ(g.library.horizontalAlign(), HorizontalAlign::Centre);
  EXPECT_EQ(g.library.verticalAlign(), VerticalAlign::Bottom);

  g.library.clearDevice();
  DrawButton(g, 100, 100, "help me", colour::kCyan);  // black on the face, no key letter
  // No capital in the caption means no yellow letter; a cyan face gives black text.
  EXPECT_TRUE(ColourBox(vga(), colour::kYellow).empty());
  EXPECT_FALSE(ColourBox(vga(), colour::kBlack).empty());
}

TEST_F(GraphicsServicesTest, ButtonBarCentresItsButtons) {
  DrawButtonBar(g, "A,B,C,D,E");
  const int top = g.maxY - 18;
  EXPECT_EQ(vga().pixel(118, top), colour::kBlue);
  // Five buttons at an 80-pixel pitch span 400 pixels. Centring them in 0..639 starts them at 119,
  // with blue on either side.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vga().pixel(119 + 80 * i, top), colour::kDarkGrey) << i;
  EXPECT_EQ(vga().pixel(119 + 80 * 5, top), colour::kBlue);
  EXPECT_EQ(vga().pixel(0, g.maxY - 19), colour::kBlue);
  EXPECT_EQ(vga().pixel(0, g.maxY - 20), colour::kDarkGrey);

  g.library.clearDevice();
  DrawButtonBar(g, "");
  EXPECT_EQ(ColourBox(vga(), colour::kBlue), (Box{0, g.maxY - 19, g.maxX, g.maxY}));
  EXPECT_TRUE(ColourBox(vga(), colour::kCyan).empty());
  // A caption longer than 16 characters is cut.
  DrawButtonBar(g, "Abcdefghijklmnopqrstuvwxyz");
  // The single button is centred at x = 320, and 16 characters of 8 pixels start no further left
  // than 320 - 64.
  EXPECT_GE(ColourBox(vga(), colour::kWhite, {0, top + 2, g.maxX, top + 15}).x1, 280 + 40 - 64);
}

TEST_F(GraphicsServicesTest, TitleBarNamesProgramConverterAndVersion) {
  DrawTitleBar(g, "NoConfig");
  EXPECT_EQ(ColourBox(vga(), colour::kBlue), (Box{0, 0, 639, 19}));
  Box name = ColourBox(vga(), colour::kWhite, {0, 0, 199, 19});
  EXPECT_GE(name.x1, 20);
  EXPECT_LT(name.x2, 200);
  EXPECT_EQ(name.y2, 14);  // the stroked font stands on the baseline
  EXPECT_GE(name.y1, 2);
  Box type = ColourBox(vga(), colour::kWhite, {200, 0, 200 + 29 * 8, 19});
  // The converter field starts at x = 200 with a blank, so its first letter starts in 208..215.
  EXPECT_GE(type.x1, 208);  // after the leading blank
  EXPECT_LT(type.x1, 216);
  Box version = ColourBox(vga(), colour::kWhite, {639 - 20 - 64, 0, 639, 19});
  EXPECT_GE(version.x1, 639 - 20 - 64);
  // The version is drawn right-aligned so that it ends before the 20-pixel margin at the right
  // edge.
  EXPECT_LT(version.x2, 639 - 20);
}

class GraphicsStoreTest : public ::testing::Test {
 protected:
  // The size is in kilobytes of XMS; 16384 leaves plenty of room for a picture.
  explicit GraphicsStoreTest(std::uint32_t xmsKb = 16384) : f(xmsKb) { GraphicsStart(d); }

  testing::GraphicsFixture f;
  GraphicsContext& d = f.d();
  GraphicsState& g = d.graphics;
};

TEST_F(GraphicsStoreTest, SavedPictureComesBackAndItsBlockStays) {
  Scribble(f.machine().vga);
  const VgaPlanes before = f.machine().vga;
  int handles = f.d().xms.xmsHandleCount;
  std::uint16_t handle = SaveGraphicsScreen(d);
  ASSERT_NE(handle, 0);
  g.library.clearDevice();
  RestoreGraphicsScreen(d, handle);
  EXPECT_EQ(f.machine().vga.planes, before.planes);
  // The block is not freed by a restore, so the handle count stays one higher.
  EXPECT_EQ(f.d().xms.xmsHandleCount, handles + 1);
  RestoreGraphicsScreen(d, 0);  // no picture: nothing happens
  EXPECT_EQ(f.machine().vga.planes, before.planes);
}

TEST_F(GraphicsStoreTest, SwapToTextAndBackRestoresAllButTheTopRow) {
  Scribble(f.machine().vga);
  const VgaPlanes before = f.machine().vga;
  int handles = f.d().xms.xmsHandleCount;
  SwapGraphicsText(d);
  EXPECT_TRUE(d.textScreenActive);
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeText);
  // Switching to text saves the picture in one new XMS block.
  EXPECT_EQ(f.d().xms.xmsHandleCount, handles + 1);

  SwapGraphicsText(d);
  EXPECT_FALSE(d.textScreenActive);
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeGraphics);
  // Switching back frees that block and restores the palette.
  EXPECT_EQ(f.d().xms.xmsHandleCount, handles);
  EXPECT_EQ(f.machine().vga.palette[kPanelGrey].g, 44);
  // Row 0 comes back all colour 15 rather than as saved.
  for (int x = 0; x < VgaPlanes::kWidth; ++x) ASSERT_EQ(f.machine().vga.pixel(x, 0), 15) << x;
  for (int y = 1; y < VgaPlanes::kHeight; ++y)
    for (int x = 0; x < VgaPlanes::kWidth; ++x)
      ASSERT_EQ(f.machine().vga.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

class GraphicsLowStoreTest : public GraphicsStoreTest {
 protected:
  // 128 KB cannot hold one picture, so the first save has to fail.
  GraphicsLowStoreTest() : GraphicsStoreTest(128) {}  // less than a picture takes
};

TEST_F(GraphicsLowStoreTest, NoBlockForThePictureEndsTheProgram) {
  // The watch is set before the save, so the refusal's message is caught while it is on the text
  // screen.
  f.watchFor("not enough ext. memory");
  try {
    SaveGraphicsScreen(d);
    FAIL() << "the program went on";
  } catch (const ProgramHalt& h) {
    // The program halts with code 0 rather than returning; the text screen is back and the final
    // message is kept.
    EXPECT_EQ(h.code, 0);
  }
  EXPECT_TRUE(d.textScreenActive);
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeText);
  const auto& lines = f.d().finalMessages;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "not enough XMS"), lines.end());
  // The refusal's line stood on the text screen for its second.
  EXPECT_TRUE(f.saw("not enough ext. memory"));
}

}  // namespace
}  // namespace durnax

// The drawing library pixel by pixel on small cases: lines and their end points, thick
// lines, write modes, rectangles, bars with clipping and patterns, text placement, images.
#include "platform/draw/graphics_library.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/harness/pixel_box.h"

namespace durnax {
namespace {

using testing::LitBox;
using Box = testing::PixelBox;

class GraphicsLibraryTest : public ::testing::Test {
 protected:
  GraphicsLibraryTest() { lib.initGraph(); }

  int count(std::uint8_t colour) const {
    int n = 0;
    for (int y = 0; y < VgaPlanes::kHeight; ++y)
      for (int x = 0; x < VgaPlanes::kWidth; ++x) n += vga.pixel(x, y) == colour;
    return n;
  }
  Box litBox() const { return LitBox(vga); }
  // A busy picture to draw over: every pixel a different colour from its neighbours.
  void scribble() {
    for (int y = 0; y < VgaPlanes::kHeight; ++y)
      for (int x = 0; x < VgaPlanes::kWidth; ++x)
        vga.setPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
  }

  VgaPlanes vga;
  TextVideo video;
  GraphicsLibrary lib{vga, video};
};

TEST_F(GraphicsLibraryTest, ModesSwitchTheVideoModeByteAndClear) {
  video.memory[0] = 'A';
  vga.setPixel(5, 5, 3);
  lib.closeGraph();
  EXPECT_EQ(video.mode, TextVideo::kModeText);
  EXPECT_EQ(video.memory[0], ' ');
  lib.initGraph();
  EXPECT_EQ(video.mode, TextVideo::kModeGraphics);
  EXPECT_EQ(vga.pixel(5, 5), 0);

  lib.setColor(4);
  lib.setRgbPalette(2, 42, 44, 0xFF);
  EXPECT_EQ(vga.palette[2].b, 63);
  lib.setRgbPalette(16, 1, 1, 1);  // no such register
  lib.restoreCrtMode();
  EXPECT_EQ(video.mode, TextVideo::kModeText);
  lib.setGraphMode();
  EXPECT_EQ(lib.color(), 15);
  EXPECT_EQ(vga.palette[2].g, VgaPlanes::DefaultPalette()[2].g);
}

TEST_F(GraphicsLibraryTest, LinesDrawBothEndPointsAndNothingBeyond) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (Case c : {Case{10, 10, 20, 10}, Case{20, 10, 10, 10}, Case{10, 10, 10, 25},
                 Case{10, 10, 30, 17}, Case{30, 40, 12, 5}, Case{7, 7, 7, 7}}) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    lib.clearDevice();
    lib.line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(vga.pixel(c.x1, c.y1), 15);
    EXPECT_EQ(vga.pixel(c.x2, c.y2), 15);
    EXPECT_EQ(count(15), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
    EXPECT_EQ(litBox(), (Box{std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                             std::max(c.y1, c.y2)}));
  }
}

TEST_F(GraphicsLibraryTest, ThickLinesAreThreePixelsAcrossTheirDirection) {
  lib.setLineThickness(LineThickness::Thick);
  lib.line(10, 50, 30, 50);
  EXPECT_EQ(litBox(), (Box{10, 49, 30, 51}));
  EXPECT_EQ(count(15), 21 * 3);
  lib.clearDevice();
  lib.line(100, 10, 100, 40);
  EXPECT_EQ(litBox(), (Box{99, 10, 101, 40}));
  EXPECT_EQ(count(15), 31 * 3);
  lib.clearDevice();
  lib.line(10, 10, 50, 25);  // more across than down: widened vertically
  EXPECT_EQ(litBox(), (Box{10, 9, 50, 26}));
  EXPECT_EQ(count(15), 41 * 3);
}

TEST_F(GraphicsLibraryTest, XorFiguresDrawnTwiceLeaveThePictureUnchanged) {
  scribble();
  VgaPlanes before = vga;
  lib.setWriteMode(WriteMode::Xor);
  lib.setColor(14);
  for (LineThickness t : {LineThickness::Normal, LineThickness::Thick}) {
    lib.setLineThickness(t);
    for (int pass = 0; pass < 2; ++pass) {
      lib.line(3, 4, 200, 130);
      lib.line(300, 10, 290, 200);
      lib.rectangle(2, 2, GraphicsLibrary::maxX(), 100);
      lib.rectangle(50, 60, 52, 61);  // thinner than its own outline
    }
    EXPECT_EQ(vga.planes, before.planes);
  }
  // One pass does change it: each pixel flipped once, none twice.
  lib.rectangle(100, 100, 140, 120);
  EXPECT_EQ(vga.pixel(100, 100), before.pixel(100, 100) ^ 14);
  EXPECT_EQ(vga.pixel(99, 99), before.pixel(99, 99) ^ 14);
  EXPECT_EQ(vga.pixel(102, 102), before.pixel(102, 102));
}

TEST_F(GraphicsLibraryTest, RectangleOutlineIsEachPixelOnce) {
  lib.rectangle(10, 20, 14, 23);
  EXPECT_EQ(count(15), 2 * 5 + 2 * 2);
  EXPECT_EQ(litBox(), (Box{10, 20, 14, 23}));
  EXPECT_EQ(vga.pixel(11, 21), 0);
  lib.clearDevice();
  lib.setLineThickness(LineThickness::Thick);
  lib.rectangle(10, 20, 20, 30);
  EXPECT_EQ(litBox(), (Box{9, 19, 21, 31}));
  EXPECT_EQ(count(15), 13 * 13 - 7 * 7);
}

TEST_F(GraphicsLibraryTest, ViewportMovesTheOriginAndClipsWhenAsked) {
  lib.setViewport(100, 100, 149, 129, true);
  lib.setFillStyle(FillStyle::Solid, 4);
  lib.bar(-10, -10, 20, 500);
  EXPECT_EQ(litBox(), (Box{100, 100, 120, 129}));
  EXPECT_EQ(count(4), 21 * 30);
  lib.line(0, 0, 0, 0);
  EXPECT_EQ(vga.pixel(100, 100), 15);
  lib.putPixel(50, 0, 15);  // just outside on the right
  EXPECT_EQ(vga.pixel(150, 100), 0);

  lib.clearDevice();
  lib.setViewport(100, 100, 149, 129, false);
  lib.bar(-10, -10, 20, 500);
  EXPECT_EQ(litBox(), (Box{90, 90, 120, 479}));
  lib.bar(-1000, -1000, 5000, 5000);  // beyond the screen: cut at its edges
  EXPECT_EQ(count(4), VgaPlanes::kWidth * VgaPlanes::kHeight);

  lib.setViewport(600, 0, 700, 10, true);  // not on the screen: the viewport stays
  EXPECT_EQ(lib.viewport().x1, 100);
  lib.clearViewport();
  EXPECT_EQ(vga.pixel(100, 100), 0);
  EXPECT_EQ(vga.pixel(99, 100), 4);
}

// A band between an old and a new end is empty where the two meet: its corners come in the
// wrong order, and it must paint neither of its neighbours.
TEST_F(GraphicsLibraryTest, ABarWithCornersInTheWrongOrderPaintsNothing) {
  lib.setFillStyle(FillStyle::Solid, 4);
  for (const Box& b : {Box{365, 10, 364, 20}, Box{10, 30, 20, 29}, Box{50, 50, 40, 40}}) {
    lib.bar(b.x1, b.y1, b.x2, b.y2);
    EXPECT_EQ(count(4), 0) << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2;
  }
  lib.bar(364, 10, 364, 20);  // a single column is not empty
  EXPECT_EQ(litBox(), (Box{364, 10, 364, 20}));
}

TEST_F(GraphicsLibraryTest, PatternBarMixesFillAndBackgroundColourAnchoredToTheScreen) {
  lib.setBkColor(8);
  lib.setFillPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, 7);
  lib.bar(3, 5, 12, 9);  // neither corner on a byte boundary
  for (int y = 5; y <= 9; ++y)
    for (int x = 3; x <= 12; ++x) {
      bool set = (x + y) % 2 == 0;  // 0xAA on even rows: even columns set
      EXPECT_EQ(vga.pixel(x, y), set ? 7 : 8) << x << "," << y;
    }
  EXPECT_EQ(vga.pixel(2, 5), 0);
  EXPECT_EQ(vga.pixel(13, 9), 0);
  EXPECT_EQ(count(7) + count(8), 50);

  lib.setFillStyle(FillStyle::Empty, 7);
  lib.bar(3, 5, 12, 9);
  EXPECT_EQ(count(8), 50);
}

// Where text lands for each justification: the box of the lit pixels of "HH" (capitals in
// glyph rows 0 to 6) against the cell rules of the header.
TEST_F(GraphicsLibraryTest, JustifiedTextBox) {
  lib.outTextXY(200, 200, "HH");
  const Box topLeft = litBox();
  EXPECT_EQ(topLeft.y1, 200);
  EXPECT_EQ(topLeft.y2, 206);
  EXPECT_EQ(lib.textWidth("HH"), 16);
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    int dx, dy;
  };
  for (Case c : {Case{HorizontalAlign::Centre, VerticalAlign::Top, -8, 0},
                 Case{HorizontalAlign::Right, VerticalAlign::Top, -16, 0},
                 Case{HorizontalAlign::Left, VerticalAlign::Centre, 0, -3},
                 Case{HorizontalAlign::Left, VerticalAlign::Bottom, 0, -8},
                 Case{HorizontalAlign::Centre, VerticalAlign::Centre, -8, -3}}) {
    lib.clearDevice();
    lib.setTextJustify(c.h, c.v);
    lib.outTextXY(200, 200, "HH");
    EXPECT_EQ(litBox(),
              (Box{topLeft.x1 + c.dx, topLeft.y1 + c.dy, topLeft.x2 + c.dx, topLeft.y2 + c.dy}))
        << static_cast<int>(c.h) << " " << static_cast<int>(c.v);
  }
  // Centred capitals sit symmetrically around the point.
  lib.clearDevice();
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Centre);
  lib.outTextXY(0, 100, "H");
  EXPECT_EQ(litBox().y1, 97);
  EXPECT_EQ(litBox().y2, 103);
}

TEST_F(GraphicsLibraryTest, StrokedTextScalesAndStandsOnTheBaseline) {
  lib.setTextFont(TextFont::Triplex);
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Bottom);
  int wide = lib.textWidth("DURNAX");
  int tall = lib.textHeight("DURNAX");
  lib.setUserCharSize(1, 2, 2, 5);
  EXPECT_NEAR(lib.textWidth("DURNAX"), wide / 2, 1);
  EXPECT_NEAR(lib.textHeight("DURNAX"), tall * 2 / 5, 1);
  lib.outTextXY(20, 100, "HI");
  Box b = litBox();
  EXPECT_EQ(b.y2, 100);
  EXPECT_NEAR(b.y2 - b.y1, lib.textHeight("HI"), 1);
  EXPECT_GE(b.x1, 20);
  EXPECT_LE(b.x2, 20 + lib.textWidth("HI"));
  lib.setUserCharSize(0, 1, 1, 1);  // refused: the size stays
  EXPECT_NEAR(lib.textHeight("HI"), tall * 2 / 5, 1);
}

TEST_F(GraphicsLibraryTest, ImageCaptureAndPaste) {
  scribble();
  const VgaPlanes before = vga;
  EXPECT_EQ(GraphicsLibrary::imageSize(0, 0, 7, 1), 4u + 4 * 1 * 2);
  EXPECT_EQ(GraphicsLibrary::imageSize(1, 1, 9, 3), 4u + 4 * 2 * 3);
  std::vector<std::uint8_t> image(GraphicsLibrary::imageSize(5, 6, 17, 9));
  EXPECT_EQ(lib.getImage(5, 6, 17, 9, image), image.size());

  lib.putImage(300, 200, image, PutMode::Copy);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 13; ++x)
      EXPECT_EQ(vga.pixel(300 + x, 200 + y), before.pixel(5 + x, 6 + y)) << x << "," << y;
  EXPECT_EQ(vga.pixel(313, 200), before.pixel(313, 200));

  lib.putImage(5, 6, image, PutMode::Xor);  // onto itself: all bits cancel
  EXPECT_EQ(vga.pixel(5, 6), 0);
  EXPECT_EQ(vga.pixel(17, 9), 0);
  lib.putImage(5, 6, image, PutMode::Xor);
  lib.putImage(300, 200, image, PutMode::Xor);
  lib.putImage(300, 200, image, PutMode::Xor);
  EXPECT_EQ(vga.pixel(5, 6), before.pixel(5, 6));
  EXPECT_EQ(vga.pixel(17, 9), before.pixel(17, 9));

  // A buffer too small takes nothing; a cut image pastes nothing.
  std::vector<std::uint8_t> small(image.size() - 1, 0xEE);
  EXPECT_EQ(lib.getImage(5, 6, 17, 9, small), 0u);
  EXPECT_EQ(small[0], 0xEE);
  VgaPlanes now = vga;
  lib.putImage(0, 0, std::span(image).first(image.size() - 1), PutMode::Copy);
  EXPECT_EQ(vga.planes, now.planes);

  // Pixels beyond the screen read as 0 and are not written back.
  lib.getImage(GraphicsLibrary::maxX() - 1, 0, GraphicsLibrary::maxX() + 2, 0, image);
  lib.putImage(GraphicsLibrary::maxX() - 1, 10, image, PutMode::Copy);
  EXPECT_EQ(vga.pixel(GraphicsLibrary::maxX(), 10), before.pixel(GraphicsLibrary::maxX(), 0));
}

}  // namespace
}  // namespace durnax

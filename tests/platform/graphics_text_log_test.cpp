// The drawing library's record of its 8x8 texts: what a new text replaces, what clears it.
#include "platform/pc/graphics_text_log.h"

#include <gtest/gtest.h>

#include "platform/draw/graphics_library.h"
#include "platform/draw/graphics_text_shown.h"

namespace durnax {
namespace {

TEST(DrawnTexts, ANewTextReplacesTheTextsItCoversWhole) {
  const struct {
    int x, y;
    const char* text;
    bool keepsFirst;
  } cases[] = {
      {100, 50, "12.50", false},   // a value drawn anew
      {92, 50, "112.50 ", false},  // a longer one over it
      {116, 50, "5", true},        // a hot key over one of its letters
      {116, 54, "rpm", true},      // half a row down
      {140, 50, "rpm", true},      // right behind it
      {100, 51, "12.50", true},    // a pixel lower
  };
  const auto gone = [](const DrawnText&) { return false; };
  for (const auto& c : cases) {
    DrawnTexts texts;
    texts.add(100, 50, 14, "12.50", gone);  // pixels 100..139 across, 50..57 down
    const auto before = texts.version();
    texts.add(c.x, c.y, 15, c.text, gone);
    EXPECT_GT(texts.version(), before);
    ASSERT_EQ(texts.items().size(), c.keepsFirst ? 2u : 1u) << c.x << "," << c.y;
    EXPECT_EQ(texts.items().back(), (DrawnText{c.x, c.y, 15, c.text}));
  }
  // Blanks over a text leave it, and it stays.
  DrawnTexts texts;
  texts.add(100, 50, 14, "12.50", gone);
  texts.add(100, 50, 14, "     ", [](const DrawnText&) { return true; });
  EXPECT_EQ(texts.items().size(), 2u);
}

TEST(DrawnTexts, TheLibraryRecordsWhereItsGlyphsLandAndForgetsThemWithTheScreen) {
  VgaPlanes vga;
  TextVideo video;
  GraphicsLibrary lib(vga, video);
  lib.initGraph();
  lib.setViewport(100, 200, 400, 300, true);
  lib.setColor(12);
  lib.setTextJustify(HorizontalAlign::Right, VerticalAlign::Bottom);
  lib.outTextXY(80, 20, "Speed");  // five glyphs ending before x 80, standing on y 20
  lib.setTextFont(TextFont::Triplex);
  lib.outTextXY(10, 90, "Title");  // stroked texts stay pictures
  ASSERT_EQ(vga.texts.items().size(), 1u);
  EXPECT_EQ(vga.texts.items()[0], (DrawnText{100 + 40, 200 + 12, 12, "Speed"}));
  lib.clearDevice();
  EXPECT_TRUE(vga.texts.items().empty());
  lib.setTextFont(TextFont::Bitmap8x8);
  lib.outTextXY(0, 0, "A");
  lib.initGraph();
  EXPECT_TRUE(vga.texts.items().empty());
}

TEST(DrawnTexts, AScreenThatNeverClearsKeepsTheTextsItShows) {
  VgaPlanes vga;
  TextVideo video;
  GraphicsLibrary lib(vga, video);
  lib.initGraph();
  lib.setColor(15);
  lib.outTextXY(10, 10, "Motor speed");
  // Values of changing length drawn over each other on a box, for a long time.
  lib.setTextJustify(HorizontalAlign::Right, VerticalAlign::Top);
  for (int i = 0; i < 5000; ++i) {
    lib.setFillStyle(FillStyle::Solid, 1);
    lib.bar(100, 100, 300, 120);
    lib.outTextXY(300, 104 + i % 3, std::to_string(i * 37 % 100000));
  }
  EXPECT_LE(vga.texts.items().size(), DrawnTexts::kPruneAbove + 1);
  EXPECT_EQ(vga.texts.items().front(), (DrawnText{10, 10, 15, "Motor speed"}));
  EXPECT_TRUE(GraphicsLibrary::glyphShown(vga, 10, 10, 'M', 15));
  EXPECT_FALSE(GraphicsLibrary::glyphShown(vga, 10, 10, 'M', 14));
  EXPECT_FALSE(GraphicsLibrary::glyphShown(vga, 18, 10, 'M', 15));
  EXPECT_FALSE(GraphicsLibrary::glyphShown(vga, 50, 10, ' ', 15));
}

TEST(ShownGlyphs, AShorterValueOverALongerOneShowsOnlyItself) {
  VgaPlanes vga;
  TextVideo video;
  GraphicsLibrary lib(vga, video);
  lib.initGraph();
  lib.setTextJustify(HorizontalAlign::Right, VerticalAlign::Top);
  lib.setColor(14);
  lib.outTextXY(300, 100, "Hot");
  lib.outTextXY(200, 100, "12.5");
  lib.setFillStyle(FillStyle::Solid, 0);
  lib.bar(150, 100, 199, 107);
  lib.outTextXY(200, 100, "2.5");
  lib.setColor(12);
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Top);
  lib.outTextXY(276, 100, "H");  // a hot key over its caption
  ASSERT_EQ(vga.texts.items().size(), 4u);
  const auto shown = ShownGlyphs(vga);
  EXPECT_EQ(shown[0], (std::vector<bool>{false, true, true}));
  EXPECT_EQ(shown[1], (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(shown[2], (std::vector<bool>{true, true, true}));
  EXPECT_EQ(shown[3], (std::vector<bool>{true}));
}

}  // namespace
}  // namespace durnax

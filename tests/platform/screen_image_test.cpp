// The picture of the screen: font, colours, blink, cursor, graphics planes, PNG file.
#include "platform/frontend/screen_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bytes/little_endian.h"
#include "platform/draw/font/vga_font.h"
#include "tests/harness/file_text.h"
#include "tests/harness/png_image.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

using testing::DecodeOwnPng;
using testing::IsColour;

TEST(VgaFont, EveryCharacterHasItsGlyphAndOnlyBlanksAreEmpty) {
  const auto& font = VgaFont8x16();
  for (int b = 0; b < 256; ++b) {
    bool empty = true;
    for (std::uint8_t row : font[b]) empty = empty && row == 0;
    EXPECT_EQ(empty, b == 0x00 || b == 0x20 || b == 0xFF) << "byte " << b;
  }
  // Box drawing glyphs reach the cell's edges so frames join.
  EXPECT_EQ(font[0xC4][8] | font[0xC4][7], 0xFF);                                // ─
  for (int line = 0; line < 16; ++line) EXPECT_NE(font[0xBA][line], 0) << line;  // ║
  EXPECT_NE(font[0x01], font[0x02]);                                             // ☺ ☻ differ
}

TEST(ScreenImage, TextCellsUseGlyphColoursBlinkAndCursor) {
  TextVideo video;
  VgaPlanes vga;
  video.character(1, 1) = 0xDB;  // full block
  video.attribute(1, 1) = 0x1E;  // yellow on blue
  video.character(2, 1) = 0xDB;
  video.attribute(2, 1) = 0x80 | 0x2C;  // blinking light red on green
  video.character(80, 25) = ' ';
  video.attribute(80, 25) = 0x70;
  video.cursorColumn = 80;
  video.cursorRow = 25;
  video.setCursorShape(6, 7);

  RgbImage shown = RenderScreen(video, vga, {.blinkVisible = true, .cursor = true});
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 400);
  EXPECT_TRUE(IsColour(shown, 3, 8, 14));
  EXPECT_TRUE(IsColour(shown, 8 + 3, 8, 12));
  EXPECT_TRUE(IsColour(shown, 639, 399, 0));  // cursor in the cell's black foreground
  EXPECT_TRUE(IsColour(shown, 639, 384, 7));  // above the cursor's lines

  RgbImage blinkOff = RenderScreen(video, vga, {.blinkVisible = false, .cursor = false});
  EXPECT_TRUE(IsColour(blinkOff, 3, 8, 14));
  EXPECT_TRUE(IsColour(blinkOff, 8 + 3, 8, 2));  // blinking text hidden in its background
  EXPECT_TRUE(IsColour(blinkOff, 639, 399, 7));  // no cursor

  video.setCursorShape(0x20, 0);  // hidden by the program
  EXPECT_TRUE(IsColour(RenderScreen(video, vga, {.cursor = true}), 639, 399, 7));
}

TEST(ScreenImage, GraphicsModeShowsThePlanesThroughThePalette) {
  TextVideo video;
  video.mode = TextVideo::kModeGraphics;
  VgaPlanes vga;
  vga.setPixel(0, 0, 2);
  vga.setPixel(639, 479, 15);
  vga.palette[2] = {42, 44, 44};
  RgbImage image = RenderScreen(video, vga);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(image.at(0, 0)[0], Dac6To8(42));
  EXPECT_EQ(image.at(0, 0)[1], Dac6To8(44));
  EXPECT_TRUE(IsColour(image, 639, 479, 15));
  EXPECT_TRUE(IsColour(image, 1, 0, 0));
  EXPECT_EQ(Dac6To8(63), 255);
  EXPECT_EQ(Dac6To8(0), 0);
}

TEST(ScreenImage, PngHoldsExactlyThePicture) {
  TextVideo video;
  VgaPlanes vga;
  for (int i = 0; i < 2000; ++i) {
    video.memory[2 * i] = static_cast<std::uint8_t>(i);
    video.memory[2 * i + 1] = static_cast<std::uint8_t>(i * 7);
  }
  RgbImage image = RenderScreen(video, vga);
  std::vector<std::uint8_t> png = EncodePng(image);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_EQ(testing::DecodeOwnPng(png), image);

  testing::TempDir dir("png");
  std::string error;
  ASSERT_TRUE(WritePng((dir / "a.png").string(), image, &error)) << error;
  EXPECT_EQ(testing::ReadFile(dir / "a.png"), std::string(png.begin(), png.end()));
  // A directory that does not exist: a clear failure, nothing left behind.
  EXPECT_FALSE(WritePng((dir / "missing" / "b.png").string(), image, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WritePng((dir / "c.png").string(), RgbImage(), &error));
}

}  // namespace
}  // namespace durnax

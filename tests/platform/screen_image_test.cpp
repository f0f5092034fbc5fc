// The picture of the screen: font, colours, blink, cursor, graphics planes, PNG file.
#include "platform/screen_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/font/vga_font.h"
#include "platform/little_endian.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

std::uint32_t BigU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// Reads back an 8-bit RGB PNG as written by EncodePng (filters None and Up).
RgbImage DecodeOwnPng(const std::vector<std::uint8_t>& png) {
  std::size_t at = 8;
  RgbImage image;
  std::vector<std::uint8_t> packed;
  while (at + 12 <= png.size()) {
    std::uint32_t length = BigU32(&png[at]);
    std::string type(png.begin() + at + 4, png.begin() + at + 8);
    const std::uint8_t* data = &png[at + 8];
    uLong crc = crc32(crc32(0L, Z_NULL, 0), &png[at + 4], length + 4);
    EXPECT_EQ(crc, BigU32(data + length)) << type;
    if (type == "IHDR")
      image = RgbImage(static_cast<int>(BigU32(data)), static_cast<int>(BigU32(data + 4)));
    if (type == "IDAT") packed.insert(packed.end(), data, data + length);
    at += 12 + length;
  }
  std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  std::vector<std::uint8_t> raw((stride + 1) * image.height);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, packed.data(), packed.size()), Z_OK);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = &raw[y * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      std::uint8_t above = y > 0 ? image.pixels[(y - 1) * stride + i] : 0;
      image.pixels[y * stride + i] =
          static_cast<std::uint8_t>(row[1 + i] + (row[0] == 2 ? above : 0));
    }
  }
  return image;
}

bool IsColour(const RgbImage& image, int x, int y, int pcColour) {
  VgaPlanes::Rgb c = VgaPlanes::DefaultPalette()[pcColour];
  const std::uint8_t* p = image.at(x, y);
  return p[0] == Dac6To8(c.r) && p[1] == Dac6To8(c.g) && p[2] == Dac6To8(c.b);
}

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
  EXPECT_EQ(DecodeOwnPng(png), image);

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

// The graphics screen's fonts as generated at build time, and the Hershey reader they come
// from.
#include <gtest/gtest.h>

#include <set>

#include "platform/draw/font/bitmap_font_8x8.h"
#include "platform/draw/font/stroked_font.h"
#include "platform/draw/font_tools/hershey_font.h"

namespace durnax {
namespace {

bool Blank(const Glyph8x8& g) {
  for (auto row : g)
    if (row) return false;
  return true;
}

TEST(BitmapFont8x8, EveryVisibleCharacterHasItsOwnGlyph) {
  const auto& font = BitmapFont8x8();
  std::set<Glyph8x8> seen;
  for (int b = 1; b < 256; ++b) {
    if (b == ' ' || b == 0xFF) {  // the blank and the no-break space
      EXPECT_TRUE(Blank(font[b])) << b;
      continue;
    }
    EXPECT_FALSE(Blank(font[b])) << b;
    seen.insert(font[b]);
  }
  // The few that the console fonts lack are made too, each different: the triangles, the
  // peseta, the reversed not, infinity, intersection and identity.
  for (int b : {0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0})
    for (int other : {0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0})
      if (b != other) {
        EXPECT_NE(font[b], font[other]) << b << " " << other;
      }
  EXPECT_EQ(seen.size(), 253u);  // all but the blanks
  // Capitals stand in rows 0 to 6 (Q's tail apart), the rule text placement relies on.
  for (int b = 'A'; b <= 'Z'; ++b)
    if (b != 'Q') {
      EXPECT_EQ(font[b][7], 0) << static_cast<char>(b);
    }
}

TEST(TriplexFont, CoversPrintableAsciiWithCapitalsAboveTheBaseline) {
  const StrokedFont& font = TriplexFont();
  EXPECT_EQ(font.firstChar, ' ');
  ASSERT_GE(font.glyphs.size(), 95u);
  EXPECT_LT(font.capTop, font.baseline);
  for (char c : std::string_view("DURNAX")) {
    const StrokedGlyph& g = font.glyphs[c - ' '];
    EXPECT_GT(g.right, g.left);
    ASSERT_GT(g.count, 0);
    EXPECT_TRUE(font.points[g.first].move);
    for (std::size_t i = g.first; i < g.first + g.count; ++i) {
      EXPECT_GE(font.points[i].y, font.capTop);
      EXPECT_LE(font.points[i].y, font.baseline);
    }
  }
  EXPECT_EQ(font.glyphs[0].count, 0);  // the blank
}

TEST(HersheyReader, ReadsBoundsAndStrokes) {
  // A blank, then a glyph of two strokes over two lines (a record may continue).
  auto glyphs = ParseHershey(
      "12345  1JZ\n"
      "  502  6H\\RFKZ RRFY\nZ\n",
      nullptr);
  ASSERT_TRUE(glyphs);
  ASSERT_EQ(glyphs->size(), 2u);
  EXPECT_EQ((*glyphs)[0].left, -8);
  EXPECT_EQ((*glyphs)[0].right, 8);
  EXPECT_TRUE((*glyphs)[0].strokes.empty());
  const HersheyGlyph& a = (*glyphs)[1];
  EXPECT_EQ(a.left, -10);
  EXPECT_EQ(a.right, 10);
  ASSERT_EQ(a.strokes.size(), 2u);
  EXPECT_EQ(a.strokes[0], (std::vector<std::pair<int, int>>{{0, -12}, {-7, 8}}));
  EXPECT_EQ(a.strokes[1], (std::vector<std::pair<int, int>>{{0, -12}, {7, 8}}));
}

TEST(HersheyReader, RefusesMalformedFilesWithAReason) {
  for (const char* text : {"", "\n\n", "  1", "abcde  1JZ\n", "    1  xJZ\n", "    1  0\n",
                           "    1  3JZRF\n", "    1  1JZRF\n", "    1  2JZR\x01\n"}) {
    std::string error;
    EXPECT_FALSE(ParseHershey(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace durnax

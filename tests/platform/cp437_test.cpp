/*
 * Checks the code page 437 conversions in both directions: single bytes to Unicode glyphs and
 * back, single code points to UTF-8, and whole strings between the two encodings. Byte 0x00 is
 * drawn with the same blank as 0x20, while each of the other 255 bytes round-trips on its own
 * glyph. Control code points such as newline and tab map back to the byte of the same value.
 * Malformed UTF-8, and characters the code page lacks, turn into a replacement byte, which is '?'
 * unless the caller passes another.
 */
#include "platform/bytes/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace durnax {
namespace {

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  // Samples each region of the table: bytes below 0x20, printable ASCII that keeps its value
  // (0x41, 0x5C, 0x7E), 0x7F, and bytes from 0x80 up to 0xFF.
  const Case cases[] = {
      {0x00, 0x0020}, {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665}, {0x07, 0x2022},
      {0x0A, 0x25D9}, {0x0D, 0x266A}, {0x10, 0x25BA}, {0x11, 0x25C4}, {0x18, 0x2191},
      {0x19, 0x2193}, {0x1A, 0x2192}, {0x1B, 0x2190}, {0x1F, 0x25BC}, {0x20, 0x0020},
      {0x41, 0x0041}, {0x5C, 0x005C}, {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x00C7},
      {0x81, 0x00FC}, {0x82, 0x00E9}, {0x8E, 0x00C4}, {0x99, 0x00D6}, {0x9A, 0x00DC},
      {0x9E, 0x20A7}, {0x9F, 0x0192}, {0xA9, 0x2310}, {0xB0, 0x2591}, {0xB3, 0x2502},
      {0xBA, 0x2551}, {0xBF, 0x2510}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xCD, 0x2550},
      {0xD9, 0x2518}, {0xDA, 0x250C}, {0xDB, 0x2588}, {0xDF, 0x2580}, {0xE0, 0x03B1},
      {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xEA, 0x03A9}, {0xF0, 0x2261}, {0xF8, 0x00B0},
      {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFB, 0x221A}, {0xFD, 0x00B2}, {0xFE, 0x25A0},
      {0xFF, 0x00A0},
  };
  for (const Case& c : cases) {
    // The byte goes into every failure message, since all failures inside the loop report the same
    // source line.
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph);
  }
}

// Byte 0x00 shares the blank of 0x20; every other byte has a glyph of its own.
TEST(Cp437Test, EveryByteExceptZeroHasADistinctGlyphThatMapsBack) {
  // A byte whose glyph is already in the set makes insert return false, which is how a duplicate
  // glyph is caught.
  std::set<char32_t> glyphs;
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    // No byte from 1 upward may map to code point 0, because the reverse map sends 0 to byte 0x00.
    EXPECT_NE(c, 0u);
    EXPECT_TRUE(glyphs.insert(c).second);
    EXPECT_EQ(UnicodeToCp437(c), static_cast<std::uint8_t>(b));
  }
  // Byte 0x00 cannot round-trip: its glyph is the blank of 0x20, so the reverse map returns 0x20.
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0x00)), 0x20);
}

// Newline, tab, 0 and 0x7F map straight to the byte of the same value. The euro sign, 0x80 and
// code points outside the table give nullopt.
TEST(Cp437Test, ReverseMapOfControlAndUnknownCharacters) {
  EXPECT_EQ(UnicodeToCp437(U'\n'), 0x0A);
  EXPECT_EQ(UnicodeToCp437(U'\t'), 0x09);
  EXPECT_EQ(UnicodeToCp437(0x00), 0x00);
  EXPECT_EQ(UnicodeToCp437(0x7F), 0x7F);
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(0x80), std::nullopt);  // a C1 control, no glyph
  EXPECT_EQ(UnicodeToCp437(0x1F600), std::nullopt);
}

TEST(Cp437Test, Utf8EncodingOfEveryLength) {
  struct Case {
    char32_t c;
    std::string utf8;
  };
  // The last two cases, a surrogate and a value above 0x10FFFF, both encode as the same three
  // bytes as U+FFFD. The other cases sit at the edges of each UTF-8 length.
  const Case cases[] = {
      {U'A', "A"},
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xFC, "\xC3\xBC"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x263A, "\xE2\x98\xBA"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
    // Starting from "x" shows that AppendUtf8 appends to the string rather than overwriting it.
    std::string out = "x";
    AppendUtf8(out, c.c);
    EXPECT_EQ(out, "x" + c.utf8);
  }
}

TEST(Cp437Test, TextConvertsBothWays) {
  // The literal is split because a hex escape takes every hex digit after it, so "\xF8C" would
  // form a single escape and lose the 'C'.
  const std::string dos =
      "\xC9\xCD\xBB \x01 M\x81nchen 25\xF8"
      "C \x10";
  const std::string utf8 = "╔═╗ ☺ München 25°C ►";
  EXPECT_EQ(Cp437ToUtf8(dos), utf8);
  EXPECT_EQ(Utf8ToCp437(utf8), dos);

  std::string all;
  // Starts at 1 because byte 0 would come back as 0x20.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(Cp437Test, MalformedUtf8BecomesTheReplacement) {
  struct Case {
    std::string utf8;
    std::string dos;
  };
  // A cut sequence yields one '?' for the bytes it has ("a\xE2\x98z" gives "a?z"). The overlong,
  // surrogate and out-of-range forms yield one '?' per byte. A valid character missing from the
  // page yields a single '?'.
  const Case cases[] = {
      {"a\x80z", "a?z"},             // stray continuation byte
      {"a\xC3", "a?"},               // truncated at the end
      {"a\xE2\x98z", "a?z"},         // truncated in the middle
      {"\xC0\xAF", "??"},            // overlong '/'
      {"\xE0\x80\xAF", "???"},       // overlong three-byte form
      {"\xED\xA0\x80", "???"},       // surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xFE\xFF", "??"},            // never valid
      {"\xF0\x9F\x98\x80!", "?!"},   // valid, but not on the code page
      {"\xE2\x82\xAC", "?"},         // euro sign, not on the code page
      {"\xC3\xBC\xC3", "\x81?"},     // good character, then a cut one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.dos);
  }
  // The optional second argument sets the replacement byte in place of '?'.
  EXPECT_EQ(Utf8ToCp437("\x80", '#'), "#");
}

}  // namespace
}  // namespace durnax

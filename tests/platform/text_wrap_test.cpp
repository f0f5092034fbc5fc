/*
 * Tests that WrapText breaks at the last blank that still fits, drops the blanks at a break, cuts
 * words longer than the width, and returns one empty line for empty text.
 */
#include "platform/bytes/text_wrap.h"

#include <gtest/gtest.h>

namespace durnax {
namespace {

TEST(TextWrap, BreaksAtTheLastBlankThatFitsAndCutsLongWords) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* text;
    std::size_t width;
    Lines lines;
  } cases[] = {
      {"", 10, {""}},
      {"fits", 10, {"fits"}},
      {"exactly10!", 10, {"exactly10!"}},
      {"one two three", 7, {"one two", "three"}},
      {"one   two", 4, {"one", "two"}},
      {"abcdefghij klm", 4, {"abcd", "efgh", "ij", "klm"}},
      {"/dev/ttyUSB0: Permission denied", 12, {"/dev/ttyUSB0", ": Permission", "denied"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines) << c.text;
}

TEST(TextWrap, NoLineIsWiderThanAsked) {
  const std::string text =
      "The terminal is 40x12 characters; DURNAX needs at least 80x25. Please enlarge it.";
  // Trying every width up to the text's length covers both breaks at blanks and cut words.
  for (std::size_t width = 1; width <= text.size(); ++width)
    for (const std::string& line : WrapText(text, width)) EXPECT_LE(line.size(), width) << width;
}

}  // namespace
}  // namespace durnax

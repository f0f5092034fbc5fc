/*
 * Parses Hershey font text one record at a time into HersheyGlyph values, with line breaks skipped
 * both between and within records. Each record starts with an 8-character header and then holds
 * that many character pairs. The first pair is the glyph's bounds, the pair " R" lifts the pen,
 * and every other pair is a point added to the current stroke.
 */
#include "platform/draw/font_tools/hershey_font.h"

#include <cctype>

namespace durnax {
namespace {

// Coordinates are letters: 'R' is 0, 'Q' -1, 'S' 1.
int Coordinate(char c) {
  // Each letter is an offset from 'R', so 'M' gives 'M' - 'R' = -5.
  return static_cast<int>(c) - 'R';
}

// Reads a fixed-width field of leading spaces then digits, so "  12" gives 12; a space after a
// digit, any other character or an all-blank field fails.
bool ParseNumber(std::string_view field, int& value) {
  value = 0;
  bool digits = false;
  for (char c : field) {
    if (c == ' ') {
      if (digits) return false;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
    digits = true;
  }
  return digits;
}

}  // namespace

std::optional<std::vector<HersheyGlyph>> ParseHershey(std::string_view text, std::string* error) {
  std::vector<HersheyGlyph> glyphs;
  std::size_t at = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "record " + std::to_string(glyphs.size() + 1) + ": " + why;
    return std::nullopt;
  };
  // A record's vertex pairs may continue over following lines; line ends inside a record
  // carry no meaning.
  auto nextChar = [&](char& c) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size()) return false;
    c = text[at++];
    return true;
  };
  while (true) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size()) break;
    // The header is a 5-column glyph number and a 3-column vertex count that includes the bounds
    // pair.
    if (text.size() - at < 8) return fail("cut short");
    int number = 0, count = 0;
    if (!ParseNumber(text.substr(at, 5), number)) return fail("no glyph number");
    if (!ParseNumber(text.substr(at + 5, 3), count) || count < 1) return fail("no vertex count");
    at += 8;
    HersheyGlyph glyph;
    bool penUp = true;
    for (int i = 0; i < count; ++i) {
      char a = 0, b = 0;
      if (!nextChar(a) || !nextChar(b)) return fail("fewer vertices than announced");
      if (a < ' ' || a > '~' || b < ' ' || b > '~') return fail("a vertex out of range");
      if (i == 0) {
        glyph.left = Coordinate(a);
        glyph.right = Coordinate(b);
        continue;
      }
      // After a pen lift, the next point opens a new stroke.
      if (a == ' ' && b == 'R') {
        penUp = true;
        continue;
      }
      if (penUp) glyph.strokes.emplace_back();
      penUp = false;
      glyph.strokes.back().emplace_back(Coordinate(a), Coordinate(b));
    }
    glyphs.push_back(std::move(glyph));
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] != '\n' && text[at] != '\r')
      return fail("more vertices than announced");
  }
  if (glyphs.empty()) {
    if (error) *error = "no glyphs";
    return std::nullopt;
  }
  return glyphs;
}

}  // namespace durnax

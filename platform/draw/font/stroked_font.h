#pragma once
#include <cstdint>
#include <span>

namespace durnax {

// A point of a glyph's strokes in font units (y grows downwards, 0 is the glyph's middle);
// `move` starts a new stroke there, otherwise a line leads to it from the previous point.
struct StrokePoint {
  std::int8_t x;
  std::int8_t y;
  bool move;
};

// A glyph: its left and right bounds (the advance is right - left) and its points.
struct StrokedGlyph {
  std::int8_t left;
  std::int8_t right;
  std::uint16_t first;
  std::uint16_t count;
};

// A stroked font for the printable ASCII characters from `firstChar` on. capTop and baseline
// are the rows of the top and the foot of the capital letters.
struct StrokedFont {
  unsigned char firstChar;
  std::span<const StrokedGlyph> glyphs;
  std::span<const StrokePoint> points;
  int capTop;
  int baseline;
};

// The triplex Roman font. Generated at build time from the host's Hershey font data.
const StrokedFont& TriplexFont();

}  // namespace durnax

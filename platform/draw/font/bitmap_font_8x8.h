#pragma once
#include <array>
#include <cstdint>

namespace durnax {

// One 8x8 glyph: 8 rows from the top, bit 7 of a row is its leftmost pixel. Capitals use
// rows 0 to 6, descenders reach row 7.
using Glyph8x8 = std::array<std::uint8_t, 8>;

// The graphics screen's bitmap font: the glyph of every code page 437 byte. Generated at
// build time from console fonts of the host system.
const std::array<Glyph8x8, 256>& BitmapFont8x8();

}  // namespace durnax

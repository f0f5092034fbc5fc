#pragma once
#include <array>
#include <cstdint>

namespace durnax {

// One 8x16 glyph: 16 rows from the top, bit 7 of a row is its leftmost pixel.
using Glyph8x16 = std::array<std::uint8_t, 16>;

// The text screen's font: the glyph of every code page 437 byte. Generated at build time
// from a console font of the host system.
const std::array<Glyph8x16, 256>& VgaFont8x16();

}  // namespace durnax

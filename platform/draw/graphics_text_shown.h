#pragma once
#include <vector>

#include "platform/pc/text_video.h"

namespace durnax {

// Which glyphs of the planes' drawn texts the picture still shows as theirs, per text and
// glyph: every set pixel in the text's colour, not a block of that colour, and not under a
// glyph of a newer text that is shown (a value drawn anew, shorter, over an older one whose
// last digits it repeats). Blanks are never shown.
std::vector<std::vector<bool>> ShownGlyphs(const VgaPlanes& planes);

}  // namespace durnax

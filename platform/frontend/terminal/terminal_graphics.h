#pragma once
#include <optional>
#include <string>

#include "platform/frontend/terminal/terminal_painter.h"
#include "platform/pc/text_video.h"

namespace durnax {

// The standard PC colour (0..15) closest to a palette entry (0..63 per component).
std::uint8_t NearestPcColour(const VgaPlanes::Rgb& rgb);

// A rectangle of the graphics screen, inclusive corners.
struct PixelArea {
  int x0, y0, x1, y1;
  bool operator==(const PixelArea&) const = default;
};

// The smallest area holding every pixel that differs between two pictures, in whole bytes of
// the planes across (8 pixels); nothing when they are equal.
std::optional<PixelArea> ChangedArea(const decltype(VgaPlanes::planes)& before,
                                     const decltype(VgaPlanes::planes)& after);

// The graphics screen as a sixel picture (DCS ... ST) for terminals that show pictures, to be
// shown at the screen's top left: the whole screen, or only the bands of six pixel rows that
// hold an area, drawn over the picture shown before (the pixels left of the area and the
// bands above it are transparent). A moving bar so costs a few hundred bytes, not a frame.
std::string GraphicsToSixel(const VgaPlanes& vga);
std::string GraphicsToSixel(const VgaPlanes& vga, const PixelArea& area);

}  // namespace durnax

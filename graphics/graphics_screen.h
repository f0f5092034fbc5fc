#pragma once
#include <cstdint>

#include "graphics/graphics_context.h"

namespace durnax {

// A whole picture in extended memory: the four planes, plane 0 first.
constexpr std::uint16_t kPictureKb = 150;
constexpr std::uint32_t kPicturePlaneBytes = VgaPlanes::kPlaneBytes;

// Switches to the graphics screen with the common drawing state: background dark grey, the
// shadow pattern in white as fill, palette entry 2 as the panel grey, a cleared screen.
void GraphicsStart(GraphicsContext& d);
// Back to the text screen.
void GraphicsStop(GraphicsContext& d);
// Once at start-up: opens the graphics screen to make the marker images, and closes it.
void PrepareGraphics(GraphicsContext& d);

// Copies the displayed picture into a new block and returns its handle. Without a block the
// program ends ("not enough XMS" after the store's own report).
std::uint16_t SaveGraphicsScreen(GraphicsContext& d);
// Copies a saved picture back onto the screen; the block stays allocated. Handle 0 (no
// picture) changes nothing.
void RestoreGraphicsScreen(GraphicsContext& d, std::uint16_t handle);
// From graphics to the text screen keeping the picture, or back to graphics with it; the
// top pixel row comes back as a line in the current colour.
void SwapGraphicsText(GraphicsContext& d);

}  // namespace durnax

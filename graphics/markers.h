#pragma once
#include "graphics/graphics_state.h"

namespace durnax {

// Draws and captures the marker images (the graphics screen must be on).
void MakeMarkerImages(GraphicsState& g);
// Marker k (9 to 13) with its top-left corner at (x - 1, y - 1), copying its pixels; only
// when (x, y) lies inside the current viewport. Other numbers draw nothing.
void PutMarker(GraphicsState& g, int x, int y, int k);

}  // namespace durnax

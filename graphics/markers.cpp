/*
 * Draws and captures the marker images once on the graphics screen; later copies them to points on
 * request.
 */
#include "graphics/markers.h"

namespace durnax {

void MakeMarkerImages(GraphicsState& g) {
  GraphicsLibrary& lib = g.library;
  for (int k = kFirstMarker; k <= kLastMarker; ++k) {
    lib.setColor(static_cast<std::uint8_t>(k));
    lib.rectangle(1, 1, 4, 4);
    lib.getImage(1, 1, 4, 4, g.markerImages[k - kFirstMarker]);
  }
}

void PutMarker(GraphicsState& g, int x, int y, int k) {
  if (k < kFirstMarker || k > kLastMarker) return;
  const Viewport& v = g.library.viewport();
  // Points on the viewport's right or bottom edge still draw, since width and height count as
  // inside.
  if (x < 0 || x > v.width() || y < 0 || y > v.height()) return;
  g.library.putImage(x - 1, y - 1, g.markerImages[k - kFirstMarker], PutMode::Copy);
}

}  // namespace durnax

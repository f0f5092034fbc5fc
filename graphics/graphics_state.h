#pragma once
#include <array>
#include <cstdint>

#include "platform/draw/graphics_library.h"
#include "platform/pc/machine.h"
#include "platform/pc/pc_colours.h"

namespace durnax {

// Palette entry 2 as the graphics screen shows it: reprogrammed to (42, 44, 44), a light grey
// with a cyan tint, the colour of text cells and window panels.
constexpr std::uint8_t kPanelGrey = colour::kGreen;
constexpr VgaPlanes::Rgb kPanelGreyRgb{42, 44, 44};

// The 50 % checkerboard of shadows; its clear bits show the background colour, dark grey.
constexpr FillPattern kShadowPattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Marker images 9 to 13: the outline of a 4x4 square in the colour of the number.
constexpr int kFirstMarker = 9;
constexpr int kLastMarker = 13;
constexpr std::size_t kMarkerImageBytes = GraphicsLibrary::imageSize(1, 1, 4, 4);
using MarkerImage = std::array<std::uint8_t, kMarkerImageBytes>;

// The graphics screen's own state: the library that draws it and what the services keep.
struct GraphicsState {
  explicit GraphicsState(Machine& machine) : library(machine.vga, machine.video) {}

  GraphicsLibrary library;
  // The largest coordinates of the screen, read when graphics start.
  int maxX = 0;
  int maxY = 0;
  // Indexed by marker number - kFirstMarker.
  std::array<MarkerImage, kLastMarker - kFirstMarker + 1> markerImages{};
  // The picture SwapGraphicsText keeps while a text screen covers it (0: none).
  std::uint16_t swapHandle = 0;
};

}  // namespace durnax

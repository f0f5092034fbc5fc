#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/text_video.h"

namespace durnax {

// An RGB picture, 3 bytes per pixel, rows from the top.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {}
  std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
  }
  bool operator==(const RgbImage&) const = default;
};

struct ScreenRenderOptions {
  // Phase of the blink: false draws blinking characters in their background colour.
  bool blinkVisible = true;
  // Draw the hardware cursor (when the program shows it).
  bool cursor = false;
};

constexpr int kTextImageWidth = TextVideo::kColumns * 8;  // 640
constexpr int kTextImageHeight = TextVideo::kRows * 16;   // 400

// The colour the VGA DAC shows for a 6-bit palette entry.
std::uint8_t Dac6To8(std::uint8_t v);

// The screen as the monitor shows it: the text screen at 8x16 pixels a cell (640x400) when
// the video mode is text, the planes through the palette (640x480) in graphics mode.
RgbImage RenderScreen(const TextVideo& video, const VgaPlanes& vga,
                      const ScreenRenderOptions& options = {});
void RenderText(const TextVideo& video, const ScreenRenderOptions& options, RgbImage& image);
void RenderGraphics(const VgaPlanes& vga, RgbImage& image);

// Writes the picture as a PNG file (8-bit RGB). False with a reason on failure; an existing
// file is replaced only when the new one was written completely.
bool WritePng(const std::string& path, const RgbImage& image, std::string* error);
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

}  // namespace durnax

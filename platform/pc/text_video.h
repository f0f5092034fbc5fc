#pragma once
#include <array>
#include <cstdint>

#include "platform/pc/graphics_text_log.h"

namespace durnax {

// The 80x25 colour text screen as the video adapter holds it: for the cell of column c,
// row r (both from 1) the character byte lies at (r-1)*160 + (c-1)*2 and its attribute
// (background * 16 + foreground, bit 7 blink) right behind it.
struct TextVideo {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kBytes = kColumns * kRows * 2;
  static constexpr std::uint8_t kModeText = 0x03;
  static constexpr std::uint8_t kModeGraphics = 0x12;
  static constexpr std::uint8_t kCursorOff = 0x20;

  std::array<std::uint8_t, kBytes> memory{};

  // Hardware cursor, 1-based, and its shape (start line 0x20 hides it).
  int cursorColumn = 1;
  int cursorRow = 1;
  std::uint8_t cursorStart = 6;
  std::uint8_t cursorEnd = 7;

  // BIOS video mode byte at 0040:0049.
  std::uint8_t mode = kModeText;

  static constexpr int offset(int column, int row) { return (row - 1) * 160 + (column - 1) * 2; }
  std::uint8_t& character(int column, int row) { return memory[offset(column, row)]; }
  std::uint8_t& attribute(int column, int row) { return memory[offset(column, row) + 1]; }
  std::uint8_t character(int column, int row) const { return memory[offset(column, row)]; }
  std::uint8_t attribute(int column, int row) const { return memory[offset(column, row) + 1]; }

  bool cursorVisible() const { return (cursorStart & kCursorOff) == 0; }
  void setCursorShape(std::uint8_t start, std::uint8_t end) {
    cursorStart = start;
    cursorEnd = end;
  }
};

// The four planes and the palette of the 640x480 16-colour graphics screen. Pixel (x, y)
// is bit 7 - (x % 8) of byte y * 80 + x / 8 in each plane; plane p gives bit p of the colour.
struct VgaPlanes {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kPlaneBytes = kWidth / 8 * kHeight;
  struct Rgb {
    std::uint8_t r, g, b;  // 0..63 each
  };

  std::array<std::array<std::uint8_t, kPlaneBytes>, 4> planes{};
  std::array<Rgb, 16> palette = DefaultPalette();
  // What the 8x8 font wrote on the planes, for frontends that show text as text.
  DrawnTexts texts;

  std::uint8_t pixel(int x, int y) const;
  void setPixel(int x, int y, std::uint8_t colour);
  static std::array<Rgb, 16> DefaultPalette();
};

}  // namespace durnax

/*
 * Saves and restores screen rectangles as images. An image is a 4-byte header holding width - 1
 * and height - 1 as 16-bit values, then, for each row, four planes of packed bits with the
 * leftmost pixel in bit 7. getImage reads pixels relative to the viewport, and putImage draws them
 * back through plot by copying or XOR.
 */
#include "platform/bytes/little_endian.h"
#include "platform/draw/graphics_library.h"

namespace durnax {
namespace {

constexpr std::size_t kHeader = 4;

// Rounds up to whole bytes, so width 10 takes 2.
std::size_t RowBytes(int width) {
  return static_cast<std::size_t>(width + 7) / 8;
}

}  // namespace

std::size_t GraphicsLibrary::getImage(int x1, int y1, int x2, int y2,
                                      std::span<std::uint8_t> buffer) const {
  // Sides beyond what the header can hold are refused before anything is computed with them.
  constexpr long long kLongestSide = 65536;
  if (static_cast<long long>(x2) - x1 >= kLongestSide ||
      static_cast<long long>(y2) - y1 >= kLongestSide)
    return 0;
  std::size_t size = imageSize(x1, y1, x2, y2);
  if (size == 0 || size > buffer.size()) return 0;
  int width = x2 - x1 + 1, height = y2 - y1 + 1;
  // Storing width - 1 lets a full 65536-pixel side fit 16 bits.
  PutU16(&buffer[0], static_cast<std::uint16_t>(width - 1));
  PutU16(&buffer[2], static_cast<std::uint16_t>(height - 1));
  std::size_t rowBytes = RowBytes(width);
  std::uint8_t* out = &buffer[kHeader];
  for (int row = 0; row < height; ++row) {
    for (int p = 0; p < 4; ++p) {
      // The plane's row bytes are zeroed first, so the pixel loop only sets bits.
      for (std::size_t i = 0; i < rowBytes; ++i) out[i] = 0;
      for (int col = 0; col < width; ++col)
        if (getPixel(x1 + col, y1 + row) & (1 << p)) out[col / 8] |= 0x80 >> (col % 8);
      out += rowBytes;
    }
  }
  return size;
}

void GraphicsLibrary::putImage(int x, int y, std::span<const std::uint8_t> image, PutMode mode) {
  if (image.size() < kHeader) return;
  int width = GetU16(&image[0]) + 1, height = GetU16(&image[2]) + 1;
  std::size_t rowBytes = RowBytes(width);
  // An image shorter than its header announces is ignored entirely.
  if (image.size() < kHeader + 4 * rowBytes * static_cast<std::size_t>(height)) return;
  const std::uint8_t* in = &image[kHeader];
  WriteMode write = mode == PutMode::Xor ? WriteMode::Xor : WriteMode::Copy;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      std::uint8_t colour = 0;
      for (int p = 0; p < 4; ++p)
        if (in[p * rowBytes + col / 8] & (0x80 >> (col % 8))) colour |= 1 << p;
      // Positions are viewport-relative, and plot drops pixels that are not visible.
      plot(x + col + viewport_.x1, y + row + viewport_.y1, colour, write);
    }
    in += 4 * rowBytes;
  }
}

}  // namespace durnax

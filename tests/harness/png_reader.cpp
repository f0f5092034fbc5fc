/*
 * Walks the PNG chunks after the 8-byte signature, checking each CRC, taking the size from IHDR
 * and joining the IDAT data. It then inflates the joined data with zlib and undoes the per-row
 * filters.
 */
#include "tests/harness/png_reader.h"

#include <zlib.h>

#include <string>

namespace durnax::testing {
namespace {

std::uint32_t BigU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

}  // namespace

RgbImage DecodeOwnPng(const std::vector<std::uint8_t>& png) {
  std::size_t at = 8;
  RgbImage image;
  std::vector<std::uint8_t> packed;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigU32(&png[at]);
    // Each chunk has 12 bytes beyond its data: length, type and CRC. A length running past the end
    // of the file yields an empty image.
    if (length > png.size() - at - 12) return {};
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    const std::uint8_t* data = &png[at + 8];
    // The CRC covers the type and the data but not the length.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), &png[at + 4], length + 4);
    if (crc != BigU32(data + length)) return {};
    if (type == "IHDR")
      image = RgbImage(static_cast<int>(BigU32(data)), static_cast<int>(BigU32(data + 4)));
    if (type == "IDAT") packed.insert(packed.end(), data, data + length);
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  // Each row holds one filter byte before its RGB bytes, so width 2 gives 7 bytes a row.
  std::vector<std::uint8_t> raw((stride + 1) * image.height);
  uLongf size = raw.size();
  // Inflated data of any size but the exact expected one rejects the image.
  if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size())
    return {};
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = &raw[y * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      const std::uint8_t above = y > 0 ? image.pixels[(y - 1) * stride + i] : 0;
      // Filter 2 (Up) adds the decoded byte above it, modulo 256, and the first row has 0 above.
      // Any other filter byte is taken as None.
      image.pixels[y * stride + i] =
          static_cast<std::uint8_t>(row[1 + i] + (row[0] == 2 ? above : 0));
    }
  }
  return image;
}

}  // namespace durnax::testing

/*
 * Turns the machine's screen into an RGB picture, and that picture into a PNG file. RenderScreen
 * picks one of two renderers. RenderText draws each cell from the 8x16 VGA font in the standard
 * colours and can add the cursor. RenderGraphics combines the four bit planes through the palette.
 * EncodePng builds the PNG chunks by hand, using zlib for the checksums and the compression, and
 * WritePng writes them to a temporary file that is then renamed over the target.
 */
#include "platform/frontend/screen_image.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/draw/font/vga_font.h"
#include "platform/pc/file_output.h"

namespace durnax {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// Each 6-bit DAC component becomes an 8-bit byte through Dac6To8.
std::array<Colour, 16> ToRgb(const std::array<VgaPlanes::Rgb, 16>& palette) {
  std::array<Colour, 16> out{};
  for (int i = 0; i < 16; ++i)
    out[i] = {Dac6To8(palette[i].r), Dac6To8(palette[i].g), Dac6To8(palette[i].b)};
  return out;
}

void Fill(RgbImage& image, int x, int y, const Colour& c) {
  std::uint8_t* p = image.at(x, y);
  p[0] = c[0];
  p[1] = c[1];
  p[2] = c[2];
}

// Scan lines the cursor covers in a 16-line cell. Shapes given for the 8-line cell of the
// older adapters (both lines below 8) are stretched as the VGA BIOS does.
bool CursorLines(const TextVideo& video, int& first, int& last) {
  if (!video.cursorVisible()) return false;
  // Only the low five bits of the shape values count.
  int start = video.cursorStart & 0x1F;
  int end = video.cursorEnd & 0x1F;
  // A start below the end draws no cursor at all.
  if (start > end) return false;
  if (end < 8) {
    first = start * 2;
    last = end * 2 + 1;
  } else {
    first = std::min(start, 15);
    last = std::min(end, 15);
  }
  return true;
}

void PutU32Big(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
  PutU32Big(out, static_cast<std::uint32_t>(size));
  // The CRC covers the type and the data but not the length, so it starts after the length is
  // written.
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, &out[start], static_cast<uInt>(out.size() - start));
  PutU32Big(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// The top two bits are repeated in the bottom two, so 0 maps to 0 and 0x3F to 0xFF; for example,
// 0x20 gives 0x80 | 0x02 = 0x82.
std::uint8_t Dac6To8(std::uint8_t v) {
  v &= 0x3F;
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

void RenderText(const TextVideo& video, const ScreenRenderOptions& options, RgbImage& image) {
  // The image is reallocated only when its size differs, so a caller reusing one image allocates
  // once.
  if (image.width != kTextImageWidth || image.height != kTextImageHeight)
    image = RgbImage(kTextImageWidth, kTextImageHeight);
  // The text screen always shows the standard colours; the palette belongs to graphics.
  static const std::array<Colour, 16> kColours = ToRgb(VgaPlanes::DefaultPalette());
  const auto& font = VgaFont8x16();
  for (int row = 1; row <= TextVideo::kRows; ++row) {
    for (int column = 1; column <= TextVideo::kColumns; ++column) {
      std::uint8_t ch = video.character(column, row);
      std::uint8_t attr = video.attribute(column, row);
      // Bits 4 to 6 choose the background and bit 7 is the blink bit, so only the first eight
      // colours serve as background. Attribute 0x9E gives background 1 and foreground 14, and it
      // blinks, drawing as bare background when blinkVisible is false.
      const Colour& bg = kColours[(attr >> 4) & 0x07];
      bool hidden = (attr & 0x80) && !options.blinkVisible;
      const Colour& fg = hidden ? bg : kColours[attr & 0x0F];
      const Glyph8x16& glyph = font[ch];
      // Rows and columns count from 1, so column 80 starts at x = 632 and row 25 at y = 384.
      int x0 = (column - 1) * 8;
      int y0 = (row - 1) * 16;
      for (int line = 0; line < 16; ++line) {
        std::uint8_t bits = glyph[line];
        // The glyph's top bit is the leftmost pixel of the line.
        for (int bit = 0; bit < 8; ++bit)
          Fill(image, x0 + bit, y0 + line, (bits & (0x80 >> bit)) ? fg : bg);
      }
    }
  }
  int first = 0, last = 0;
  // The cursor is drawn only when requested, shown by the program and inside the 80x25 grid, in
  // the foreground colour of the cell beneath it.
  if (options.cursor && CursorLines(video, first, last) && video.cursorColumn >= 1 &&
      video.cursorColumn <= TextVideo::kColumns && video.cursorRow >= 1 &&
      video.cursorRow <= TextVideo::kRows) {
    const Colour& c = kColours[video.attribute(video.cursorColumn, video.cursorRow) & 0x0F];
    for (int line = first; line <= last; ++line)
      for (int bit = 0; bit < 8; ++bit)
        Fill(image, (video.cursorColumn - 1) * 8 + bit, (video.cursorRow - 1) * 16 + line, c);
  }
}

void RenderGraphics(const VgaPlanes& vga, RgbImage& image) {
  if (image.width != VgaPlanes::kWidth || image.height != VgaPlanes::kHeight)
    image = RgbImage(VgaPlanes::kWidth, VgaPlanes::kHeight);
  const std::array<Colour, 16> colours = ToRgb(vga.palette);
  for (int y = 0; y < VgaPlanes::kHeight; ++y) {
    for (int byte = 0; byte < VgaPlanes::kWidth / 8; ++byte) {
      // Each plane byte holds eight neighbouring pixels, 80 bytes to a 640-pixel row.
      int index = y * (VgaPlanes::kWidth / 8) + byte;
      std::uint8_t p0 = vga.planes[0][index], p1 = vga.planes[1][index];
      std::uint8_t p2 = vga.planes[2][index], p3 = vga.planes[3][index];
      for (int bit = 0; bit < 8; ++bit) {
        int shift = 7 - bit;
        // Plane 0 gives bit 0 of the palette index and plane 3 gives bit 3, so a pixel set in
        // planes 0 and 2 only takes entry 5.
        int colour = ((p0 >> shift) & 1) | (((p1 >> shift) & 1) << 1) | (((p2 >> shift) & 1) << 2) |
                     (((p3 >> shift) & 1) << 3);
        Fill(image, byte * 8 + bit, y, colours[colour]);
      }
    }
  }
}

RgbImage RenderScreen(const TextVideo& video, const VgaPlanes& vga,
                      const ScreenRenderOptions& options) {
  RgbImage image;
  if (video.mode == TextVideo::kModeGraphics)
    RenderGraphics(vga, image);
  else
    RenderText(video, options, image);
  return image;
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);

  std::uint8_t header[13];
  for (int i = 0; i < 4; ++i) {
    // Width and height are stored big-endian, as are all PNG numbers.
    header[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.width) >> (24 - 8 * i));
    header[4 + i] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.height) >> (24 - 8 * i));
  }
  header[8] = 8;   // bits per channel
  header[9] = 2;   // truecolour
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // no interlace
  PutChunk(out, "IHDR", header, sizeof header);

  // Each row starts with its filter type; "Up" (2) suits screens made of repeated rows.
  std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.pixels.data() + y * stride;
    // The first row has nothing above it and uses filter 0. Every other row stores its bytes minus
    // those above, modulo 256, which are all zero for a row that repeats its neighbour and
    // compress well.
    if (y == 0) {
      raw.push_back(0);
      raw.insert(raw.end(), row, row + stride);
    } else {
      raw.push_back(2);
      const std::uint8_t* above = row - stride;
      for (std::size_t i = 0; i < stride; ++i)
        raw.push_back(static_cast<std::uint8_t>(row[i] - above[i]));
    }
  }
  // compressBound gives the worst-case size; compress2 lowers size to the bytes actually produced,
  // and only those go into IDAT.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
  PutChunk(out, "IDAT", packed.data(), size);
  // The zero-length IEND chunk closes the file.
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

bool WritePng(const std::string& path, const RgbImage& image, std::string* error) {
  // The byte count must match the size: 640x400 needs 768000 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    if (error) *error = "empty or inconsistent picture";
    return false;
  }
  std::vector<std::uint8_t> data = EncodePng(image);
  // Writing to the name plus ".part" and renaming afterwards leaves an existing picture untouched
  // until the new one is complete.
  std::string temp = path + ".part";
  std::string why;
  // The picture replaces only a file: a FIFO or device under either name is left alone.
  if (!RegularOrNew(path, why) ||
      !WriteWholeFile(
          temp, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), why)) {
    // The temporary name is removed only when it is a regular file or absent, so a special file
    // there is not deleted.
    if (std::string ignored; RegularOrNew(temp, ignored)) {
      std::error_code unused;
      std::filesystem::remove(temp, unused);
    }
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  }
  std::error_code ec;
  // A failed rename removes the complete temporary file and leaves the target as it was.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace durnax

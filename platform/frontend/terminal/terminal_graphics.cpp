/*
 * Matches colours to the 16 standard PC colours, finds the rectangle of the planar picture that
 * changed, and writes the picture, whole or a changed area, as DEC sixel graphics. Both sixel
 * writers send the current palette as colour registers 0 to 15, then bands of six pixel rows, each
 * band holding one sixel row per colour that occurs in it.
 */
#include "platform/frontend/terminal/terminal_graphics.h"

#include <algorithm>
#include <array>

namespace durnax {

// Squared RGB distance to each default colour; on a tie the lower index stays, since only a
// strictly smaller distance replaces the best.
std::uint8_t NearestPcColour(const VgaPlanes::Rgb& rgb) {
  static const std::array<VgaPlanes::Rgb, 16> kStandard = VgaPlanes::DefaultPalette();
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = rgb.r - kStandard[i].r, dg = rgb.g - kStandard[i].g, db = rgb.b - kStandard[i].b;
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// Compares the four planes byte by byte, eight pixels to a byte. The area widens in x to each
// changed byte, while y0 stays at the first changed row because rows are scanned top down. Nothing
// when no byte differs.
std::optional<PixelArea> ChangedArea(const decltype(VgaPlanes::planes)& before,
                                     const decltype(VgaPlanes::planes)& after) {
  constexpr int kRowBytes = VgaPlanes::kWidth / 8;
  std::optional<PixelArea> area;
  for (int y = 0; y < VgaPlanes::kHeight; ++y)
    for (int i = 0; i < kRowBytes; ++i) {
      int index = y * kRowBytes + i;
      bool same = true;
      for (int p = 0; p < 4; ++p) same = same && before[p][index] == after[p][index];
      if (same) continue;
      if (!area) area = PixelArea{8 * i, y, 8 * i + 7, y};
      area->x0 = std::min(area->x0, 8 * i);
      area->x1 = std::max(area->x1, 8 * i + 7);
      area->y1 = y;
    }
  return area;
}

namespace {

// One band of six pixel rows from column x0 to x1: a row of sixels per colour that occurs,
// bit k set where row band+k has that colour. Columns left of x0 are skipped with blank
// sixels, which leave a transparent picture's pixels alone.
void SixelBand(const VgaPlanes& vga, int band, int x0, int x1, std::string& out) {
  bool first = true;
  for (int colour = 0; colour < 16; ++colour) {
    std::string row;
    bool any = false;
    char run = 0;
    int runLength = 0;
    // Runs longer than three use the repeat form "!count char" and shorter ones are written out:
    // ten blank columns become "!10?".
    auto flush = [&] {
      if (runLength == 0) return;
      if (runLength > 3)
        row += '!' + std::to_string(runLength) + run;
      else
        row.append(static_cast<std::size_t>(runLength), run);
      runLength = 0;
    };
    if (x0 > 0) {
      run = '?';
      runLength = x0;
    }
    for (int x = x0; x <= x1; ++x) {
      int bits = 0;
      for (int k = 0; k < 6 && band + k < VgaPlanes::kHeight; ++k)
        if (vga.pixel(x, band + k) == colour) bits |= 1 << k;
      if (bits) any = true;
      // A sixel character is 63 plus its six bits, so '?' sets no pixel.
      char sixel = static_cast<char>(63 + bits);
      if (sixel != run) {
        flush();
        run = sixel;
      }
      ++runLength;
    }
    // A colour absent from the band sends nothing. '$' goes back to the band's start before the
    // next colour, and '-' after all colours moves on to the next band.
    if (!any) continue;
    flush();
    if (!first) out += '$';
    first = false;
    out += '#' + std::to_string(colour) + row;
  }
  out += '-';
}

void SixelPalette(const VgaPlanes& vga, std::string& out) {
  for (int i = 0; i < 16; ++i) {
    const VgaPlanes::Rgb& c = vga.palette[i];
    // Palette values run 0 to 63 and sixel colours 0 to 100 percent: 63 gives 100, 32 gives 50.
    out += '#' + std::to_string(i) + ";2;" + std::to_string(c.r * 100 / 63) + ';' +
           std::to_string(c.g * 100 / 63) + ';' + std::to_string(c.b * 100 / 63);
  }
}

}  // namespace

std::string GraphicsToSixel(const VgaPlanes& vga) {
  // Raster attributes: pixel aspect 1:1 and a size of 640x480.
  std::string out = "\x1bPq\"1;1;640;480";
  SixelPalette(vga, out);
  for (int band = 0; band < VgaPlanes::kHeight; band += 6)
    SixelBand(vga, band, 0, VgaPlanes::kWidth - 1, out);
  out += "\x1b\\";
  return out;
}

std::string GraphicsToSixel(const VgaPlanes& vga, const PixelArea& area) {
  // Second parameter 1: pixels no sixel sets stay as the terminal shows them.
  std::string out = "\x1bP0;1q";
  SixelPalette(vga, out);
  // Starts at the band holding y0 and skips the bands above it with '-': y0 = 13 gives first = 12
  // and two '-'.
  int first = area.y0 / 6 * 6;
  out.append(static_cast<std::size_t>(first / 6), '-');
  for (int band = first; band <= area.y1; band += 6) SixelBand(vga, band, area.x0, area.x1, out);
  out += "\x1b\\";
  return out;
}

}  // namespace durnax

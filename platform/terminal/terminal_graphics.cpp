/*
 * Turns the 16-colour VGA screen into terminal output. One form is half-block character cells,
 * coloured with the standard PC colours nearest to the palette. The other is a sixel picture that
 * carries the palette itself.
 */
#include "platform/terminal/terminal_graphics.h"

#include <array>

namespace durnax {

std::uint8_t NearestPcColour(const VgaPlanes::Rgb& rgb) {
  static const std::array<VgaPlanes::Rgb, 16> kStandard = VgaPlanes::DefaultPalette();
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = rgb.r - kStandard[i].r, dg = rgb.g - kStandard[i].g, db = rgb.b - kStandard[i].b;
    long d = dr * dr + dg * dg + db * db;
    // Only a strictly closer colour replaces the best, so a tie keeps the lower colour number.
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<std::uint8_t>(best);
}

void GraphicsToBlocks(const VgaPlanes& vga, TerminalGrid& grid) {
  std::array<std::uint8_t, 16> shown{};
  for (int i = 0; i < 16; ++i) shown[i] = NearestPcColour(vga.palette[i]);
  constexpr int kHalves = TextVideo::kRows * 2;
  for (int half = 0; half < kHalves; ++half) {
    int y0 = half * VgaPlanes::kHeight / kHalves;
    int y1 = (half + 1) * VgaPlanes::kHeight / kHalves;
    for (int column = 0; column < TextVideo::kColumns; ++column) {
      std::array<int, 16> count{};
      for (int y = y0; y < y1; ++y)
        for (int x = column * 8; x < column * 8 + 8; ++x) ++count[shown[vga.pixel(x, y)]];
      int best = 0;
      for (int c = 1; c < 16; ++c)
        if (count[c] > count[best]) best = c;
      TerminalCell& cell = grid[(half / 2) * TextVideo::kColumns + column];
      cell.ch = U'▀';
      cell.blink = false;
      if (half % 2 == 0)
        cell.fg = static_cast<std::uint8_t>(best);
      else
        cell.bg = static_cast<std::uint8_t>(best);
    }
  }
  // Backgrounds have only 8 colours: a bright lower half swaps with the upper one, using the
  // lower half block instead.
  for (TerminalCell& cell : grid) {
    if (cell.bg < 8) continue;
    if (cell.fg < 8) {
      std::swap(cell.fg, cell.bg);
      cell.ch = U'▄';
    } else {
      cell.bg &= 7;  // both bright: the closest the terminal can show
    }
  }
}

std::string GraphicsToSixel(const VgaPlanes& vga) {
  // DCS q opens the picture, and the raster attributes give a 1:1 pixel aspect and a 640x480 size.
  std::string out = "\x1bPq\"1;1;640;480";
  for (int i = 0; i < 16; ++i) {
    const VgaPlanes::Rgb& c = vga.palette[i];
    // Colour registers take RGB in percent, so 0..63 is scaled to 0..100: 63 gives 100 and 32
    // gives 50.
    out += '#' + std::to_string(i) + ";2;" + std::to_string(c.r * 100 / 63) + ';' +
           std::to_string(c.g * 100 / 63) + ';' + std::to_string(c.b * 100 / 63);
  }
  for (int band = 0; band < VgaPlanes::kHeight; band += 6) {
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      // One row of sixels per colour: bit k set where row band+k has this colour.
      std::string row;
      bool any = false;
      char run = 0;
      int runLength = 0;
      auto flush = [&] {
        if (runLength == 0) return;
        // A run is written in repeat form only when it is longer than three, because "!3x" is no
        // shorter than "xxx".
        if (runLength > 3)
          row += '!' + std::to_string(runLength) + run;
        else
          row.append(static_cast<std::size_t>(runLength), run);
        runLength = 0;
      };
      for (int x = 0; x < VgaPlanes::kWidth; ++x) {
        int bits = 0;
        for (int k = 0; k < 6 && band + k < VgaPlanes::kHeight; ++k)
          if (vga.pixel(x, band + k) == colour) bits |= 1 << k;
        if (bits) any = true;
        // A sixel character is 63 plus its six bits, from '?' for no bits set up to '~' for all
        // six.
        char sixel = static_cast<char>(63 + bits);
        if (sixel != run) {
          flush();
          run = sixel;
        }
        ++runLength;
      }
      if (!any) continue;
      flush();
      // '$' returns to the band's left edge so the next colour draws over it. A colour absent from
      // the band sends nothing.
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(colour) + row;
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace durnax

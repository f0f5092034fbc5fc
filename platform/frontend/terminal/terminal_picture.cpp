/*
 * Shows the VGA graphics screen in a character terminal. LayOutPicture maps the screen's pixels
 * onto a block of cells centred in the terminal. SymbolPicture keeps the planes and palette it
 * last rendered, marks the cells whose pixels changed, and runs the chafa symbol matcher over runs
 * of nearby dirty cells to pick each cell's space, block or sextant character and two of the 16 PC
 * colours. FindLegibleTexts finds drawn texts with visible glyphs and their backgrounds.
 * EraseTexts paints those glyphs over with that background in a picture, and PlaceTexts writes the
 * characters into the grid at the cells the layout gives.
 */
#include "platform/frontend/terminal/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/bytes/cp437.h"
#include "platform/draw/font/bitmap_font_8x8.h"
#include "platform/draw/graphics_text_shown.h"
#include "platform/frontend/screen_image.h"
#include "platform/frontend/terminal/terminal_graphics.h"

namespace durnax {
namespace {

// Each cell, whatever its pixel size, is resampled to kWork by kWork work pixels before matching.
constexpr int kWork = 8;  // the symbol matcher looks at 8x8 pixels a cell
constexpr int kGlyph = 8;
// Dirty cells closer than this share one pass of the matcher.
constexpr int kSpanGap = 4;

using Planes = decltype(VgaPlanes::planes);

std::array<std::uint8_t, 16> ShownColours(const VgaPlanes& vga) {
  std::array<std::uint8_t, 16> shown{};
  for (int i = 0; i < 16; ++i) shown[i] = NearestPcColour(vga.palette[i]);
  return shown;
}

// Of two palette entries the one closer to a colour the matcher chose (0xRRGGBB).
std::uint8_t Closer(const VgaPlanes& vga, int packed, std::uint8_t a, std::uint8_t b) {
  const int r = (packed >> 16) & 0xFF, g = (packed >> 8) & 0xFF, bl = packed & 0xFF;
  auto distance = [&](std::uint8_t entry) {
    const VgaPlanes::Rgb& c = vga.palette[entry];
    const long dr = r - Dac6To8(c.r), dg = g - Dac6To8(c.g), db = bl - Dac6To8(c.b);
    return dr * dr + dg * dg + db * db;
  };
  // Squared distance in 8-bit RGB; on a tie `a` is kept, so callers passing the cell's common
  // colour first prefer it.
  return distance(b) < distance(a) ? b : a;
}

// The colour around a glyph: its first clear pixel in the row below the capitals, else in
// its top row, else the glyph's own pixel.
int BackgroundOf(const VgaPlanes& vga, const Glyph8x8& glyph, int x, int y) {
  for (int row : {kGlyph - 1, 0})
    for (int j = 0; j < kGlyph; ++j)
      if (!(glyph[row] & (0x80 >> j)) && x + j < VgaPlanes::kWidth && y + row >= 0 &&
          y + row < VgaPlanes::kHeight)
        return vga.pixel(x + j, y + row);
  // No clear pixel on screen in either row: the glyph's own pixel, with y clamped so text partly
  // above or below the screen still yields a colour.
  return vga.pixel(x, std::clamp(y, 0, VgaPlanes::kHeight - 1));
}

// Sets the pixels of `bits` (bit 7 at x) in row y to the colour, on whole plane bytes.
void PaintRow(VgaPlanes& vga, int x, int y, std::uint8_t bits, std::uint8_t colour) {
  if (y < 0 || y >= VgaPlanes::kHeight || bits == 0) return;
  constexpr int kRowBytes = VgaPlanes::kWidth / 8;
  // Floors the byte index for negative x: x = -3 gives byte -1 and shift 5, so the glyph's top
  // three bits fall into byte -1 (skipped) and the other five into byte 0, pixels 0..4.
  const int byte = x >= 0 ? x / 8 : -((7 - x) / 8);
  const int shift = x - byte * 8;
  // The eight bits placed in a 16-bit window: the high byte is `byte` and the low byte the next
  // one. E.g. x = 13 gives byte 1 and shift 5: three bits land in pixels 13..15 and five in byte
  // 2.
  const unsigned wide = static_cast<unsigned>(bits) << (8 - shift);
  for (int b = 0; b < 2; ++b) {
    const int at = byte + b;
    if (at < 0 || at >= kRowBytes) continue;
    const auto mask = static_cast<std::uint8_t>(b == 0 ? wide >> 8 : wide & 0xFF);
    if (mask == 0) continue;
    for (int p = 0; p < 4; ++p) {
      std::uint8_t& plane = vga.planes[p][static_cast<std::size_t>(y) * kRowBytes + at];
      // Each plane holds one bit of the colour index, so each masked pixel gets that bit set or
      // cleared in every plane.
      plane = (colour >> p) & 1 ? plane | mask : plane & static_cast<std::uint8_t>(~mask);
    }
  }
}

}  // namespace

int PictureLayout::columnOf(int x) const {
  auto it = std::upper_bound(columnStart.begin(), columnStart.end(), x);
  // The last column starting at or before x; e.g. starts {0, 8, 16, ...} and x = 10 finds 16 at
  // index 2, giving column 1. Clamping sends x past the screen to the last column and negative x
  // to column 0.
  return std::clamp(static_cast<int>(it - columnStart.begin()) - 1, 0, std::max(0, columns - 1));
}

int PictureLayout::rowOf(int y) const {
  auto it = std::upper_bound(rowStart.begin(), rowStart.end(), y);
  return std::clamp(static_cast<int>(it - rowStart.begin()) - 1, 0, std::max(0, rows - 1));
}

PictureLayout LayOutPicture(int termColumns, int termRows, double cellAspect) {
  PictureLayout layout;
  if (termColumns <= 0 || termRows <= 0 || !(cellAspect > 0)) return layout;
  // Cell widths per pixel.
  const double scale = std::min(static_cast<double>(termColumns) / VgaPlanes::kWidth,
                                termRows * cellAspect / VgaPlanes::kHeight);
  // Rounded, at least one, and at most both the terminal's size and one cell per pixel. Rows
  // divide by cellAspect, a cell's height in cell widths, so the picture keeps its shape.
  layout.columns = std::clamp(static_cast<int>(std::lround(VgaPlanes::kWidth * scale)), 1,
                              std::min(termColumns, VgaPlanes::kWidth));
  layout.rows = std::clamp(static_cast<int>(std::lround(VgaPlanes::kHeight * scale / cellAspect)),
                           1, std::min(termRows, VgaPlanes::kHeight));
  // Leftover cells are split evenly; an odd one goes to the right or bottom.
  layout.left = (termColumns - layout.columns) / 2;
  layout.top = (termRows - layout.rows) / 2;
  // Integer boundaries spread the pixels evenly: each cell gets the floor or ceiling of pixels per
  // cell, and the last boundary is the full width or height. Both vectors hold one more entry than
  // columns or rows.
  for (int c = 0; c <= layout.columns; ++c)
    layout.columnStart.push_back(c * VgaPlanes::kWidth / layout.columns);
  for (int r = 0; r <= layout.rows; ++r)
    layout.rowStart.push_back(r * VgaPlanes::kHeight / layout.rows);
  return layout;
}

// The symbol matcher: one canvas a row high for each width of span asked for.
struct SymbolPicture::Renderer {
  ChafaSymbolMap* symbols = nullptr;
  std::map<int, ChafaCanvas*> canvases;
  std::vector<std::uint8_t> pixels;

  Renderer() {
    // The spans are small; threads would cost more than they save.
    chafa_set_n_threads(1);
    symbols = chafa_symbol_map_new();
    // The matcher may choose only spaces, blocks and sextants.
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BLOCK |
                                              CHAFA_SYMBOL_TAG_SEXTANT));
  }
  ~Renderer() {
    for (auto& [width, canvas] : canvases) chafa_canvas_unref(canvas);
    chafa_symbol_map_unref(symbols);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  ChafaCanvas* canvas(int width) {
    // Canvases are cached by span width and freed only when the Renderer is destroyed; an existing
    // entry is returned unchanged.
    auto [it, added] = canvases.try_emplace(width, nullptr);
    if (!added) return it->second;
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, width, 1);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_symbol_map(config, symbols);
    // Each cell judged on its own pixels: no contrast stretch over the span, no dither.
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    it->second = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    return it->second;
  }
};

SymbolPicture::SymbolPicture() : renderer_(std::make_unique<Renderer>()) {}
SymbolPicture::~SymbolPicture() = default;

void SymbolPicture::setLayout(const PictureLayout& layout) {
  layout_ = layout;
  cells_.resize(layout.columns, layout.rows);
  // Dropping the shown copy makes the next update render every cell, since the old cells no longer
  // fit the layout.
  shown_.reset();
}

bool SymbolPicture::update(const VgaPlanes& vga) {
  if (layout_.columns <= 0) return false;
  // A palette change recolours every pixel, so it renders everything, just as the first update
  // does.
  const bool whole =
      !shown_ || !std::equal(vga.palette.begin(), vga.palette.end(), shownPalette_.begin(),
                             [](const auto& a, const auto& b) {
                               return a.r == b.r && a.g == b.g && a.b == b.b;
                             });
  // Planes and palette unchanged: no cell is touched and update returns false.
  if (!whole && *shown_ == vga.planes) return false;
  dirty_.assign(static_cast<std::size_t>(layout_.columns) * layout_.rows, whole ? 1 : 0);
  if (!whole) {
    constexpr int kRowBytes = VgaPlanes::kWidth / 8;
    // Whole plane rows are compared first; only a differing row is scanned byte by byte. Each
    // differing byte marks every cell column its eight pixels reach, in that pixel row's cell row.
    for (int y = 0; y < VgaPlanes::kHeight; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * kRowBytes;
      bool rowSame = true;
      for (int p = 0; p < 4 && rowSame; ++p)
        rowSame = std::equal(&vga.planes[p][start], &vga.planes[p][start] + kRowBytes,
                             &(*shown_)[p][start]);
      if (rowSame) continue;
      const int row = layout_.rowOf(y);
      for (int i = 0; i < kRowBytes; ++i) {
        const int index = y * kRowBytes + i;
        bool same = true;
        for (int p = 0; p < 4 && same; ++p) same = (*shown_)[p][index] == vga.planes[p][index];
        if (same) continue;
        for (int c = layout_.columnOf(8 * i); c <= layout_.columnOf(8 * i + 7); ++c)
          dirty_[static_cast<std::size_t>(row) * layout_.columns + c] = 1;
      }
    }
  }
  // The copy is refreshed before rendering, because renderSpan reads only `vga`.
  if (!shown_) shown_ = std::make_unique<Planes>();
  *shown_ = vga.planes;
  shownPalette_ = vga.palette;
  // Dirty cells are grouped into spans while the next dirty cell lies within kSpanGap of the
  // span's last. E.g. dirty 3, 6, 12 gives 3..6 (7..10 clean) and 12..12; clean cells inside a
  // span are rendered again too.
  for (int row = 0; row < layout_.rows; ++row) {
    const std::uint8_t* line = &dirty_[static_cast<std::size_t>(row) * layout_.columns];
    int c = 0;
    while (c < layout_.columns) {
      if (!line[c]) {
        ++c;
        continue;
      }
      int last = c;
      for (int next = c + 1; next < layout_.columns && next <= last + kSpanGap; ++next)
        if (line[next]) last = next;
      renderSpan(vga, row, c, last);
      c = last + 1;
    }
  }
  return true;
}

// Samples each cell's pixels down (or up) to the matcher's 8x8 so that thin lines survive:
// a work pixel takes a colour other than the cell's most common one when its part of the
// cell has one.
void SymbolPicture::renderSpan(const VgaPlanes& vga, int row, int first, int last) {
  const int count = last - first + 1;
  std::vector<std::uint8_t>& pixels = renderer_->pixels;
  // Bytes per row of work pixels: kWork RGB pixels for each cell of the span.
  const std::size_t stride = static_cast<std::size_t>(count) * kWork * 3;
  pixels.assign(stride * kWork, 0);
  const int y0 = layout_.rowStart[row], y1 = layout_.rowStart[row + 1];
  // Per cell its most common colour and the most common other one: the colours the
  // symbol is shown in, whatever blend the matcher reports.
  std::vector<std::pair<std::uint8_t, int>> pairs(static_cast<std::size_t>(count));
  for (int c = first; c <= last; ++c) {
    const int x0 = layout_.columnStart[c], x1 = layout_.columnStart[c + 1];
    std::array<int, 16> count16{};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ++count16[vga.pixel(x, y)];
    // On a tie the lowest palette index counts as common.
    const auto common = static_cast<std::uint8_t>(std::max_element(count16.begin(), count16.end()) -
                                                  count16.begin());
    std::array<int, 16> other{};
    for (int v = 0; v < kWork; ++v) {
      const int ya = y0 + v * (y1 - y0) / kWork;
      // At least one pixel per slice, so a cell under 8 pixels high repeats pixels: for y0 = 0, y1
      // = 3 the slices start at rows 0,0,0,1,1,1,2,2.
      const int yb = std::max(ya + 1, y0 + (v + 1) * (y1 - y0) / kWork);
      for (int u = 0; u < kWork; ++u) {
        const int xa = x0 + u * (x1 - x0) / kWork;
        const int xb = std::max(xa + 1, x0 + (u + 1) * (x1 - x0) / kWork);
        // The scan stops at the first pixel not in the common colour, so any other colour in the
        // slice wins and a one-pixel line survives the resampling.
        std::uint8_t colour = common;
        for (int y = ya; y < yb && colour == common; ++y)
          for (int x = xa; x < xb && colour == common; ++x) colour = vga.pixel(x, y);
        ++other[colour];
        const VgaPlanes::Rgb& rgb = vga.palette[colour];
        std::uint8_t* p = &pixels[v * stride + ((c - first) * kWork + u) * 3];
        p[0] = Dac6To8(rgb.r);
        p[1] = Dac6To8(rgb.g);
        p[2] = Dac6To8(rgb.b);
      }
    }
    // With the common colour removed, the most frequent other work-pixel colour is the second one,
    // or -1 when the cell shows only one colour.
    other[common] = 0;
    const auto second = std::max_element(other.begin(), other.end()) - other.begin();
    pairs[static_cast<std::size_t>(c - first)] = {
        common, other[second] > 0 ? static_cast<int>(second) : -1};
  }
  ChafaCanvas* canvas = renderer_->canvas(count);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, pixels.data(), count * kWork, kWork,
                               static_cast<gint>(stride));
  const std::array<std::uint8_t, 16> shown = ShownColours(vga);
  for (int c = first; c <= last; ++c) {
    TerminalCell& cell = cells_.at(c, row);
    gint fg = 0, bg = 0;
    // The matcher's colours are 0xRRGGBB blends; each is mapped back to whichever of the cell's
    // two palette entries is closer.
    chafa_canvas_get_colors_at(canvas, c - first, 0, &fg, &bg);
    cell.ch = chafa_canvas_get_char_at(canvas, c - first, 0);
    const auto [common, second] = pairs[static_cast<std::size_t>(c - first)];
    std::uint8_t fgEntry = common, bgEntry = common;
    if (second >= 0) {
      const auto two = static_cast<std::uint8_t>(second);
      fgEntry = Closer(vga, fg, common, two);
      bgEntry = Closer(vga, bg, common, two);
      // A thin line blends into its background; it is still the line's colour.
      if (fgEntry == bgEntry) fgEntry = bgEntry == common ? two : common;
    }
    // Palette entries become the nearest of the 16 PC colours the terminal can show.
    cell.fg = shown[fgEntry];
    cell.bg = shown[bgEntry];
    cell.blink = false;
    // A cell of one colour is a blank: the same on every terminal and font.
    if (cell.fg == cell.bg || cell.ch == U' ') {
      cell.ch = U' ';
      cell.fg = cell.bg;
    } else if (cell.ch == U'█') {
      cell.ch = U' ';
      cell.bg = cell.fg;
    }
  }
}

std::vector<LegibleText> FindLegibleTexts(const VgaPlanes& vga) {
  const auto& font = BitmapFont8x8();
  // One flag vector per drawn text, indexed alongside vga.texts.items(), with one flag per
  // character.
  const std::vector<std::vector<bool>> glyphsShown = ShownGlyphs(vga);
  std::vector<LegibleText> found;
  for (std::size_t k = 0; k < glyphsShown.size(); ++k) {
    const DrawnText& text = vga.texts.items()[k];
    const std::vector<bool>& legible = glyphsShown[k];
    const int n = static_cast<int>(text.text.size());
    int first = n, last = -1;
    for (int i = 0; i < n; ++i)
      if (legible[i]) first = std::min(first, i), last = i;
    // A text with no visible character is left out.
    if (last < 0) continue;
    LegibleText shown{text.x, text.y, text.colour, text.text,
                      std::vector<int>(static_cast<std::size_t>(n), -1)};
    for (int i = first; i <= last; ++i) {
      const auto byte = static_cast<unsigned char>(text.text[i]);
      // Between the first and last visible characters, a hidden character with an empty glyph such
      // as a space is still kept, so gaps between words are placed. Other hidden characters keep
      // background -1 and are neither erased nor placed.
      if (!legible[i] && font[byte] != Glyph8x8{}) continue;
      const int x = text.x + kGlyph * i;
      // Characters starting off the screen also keep -1.
      if (x < 0 || x >= VgaPlanes::kWidth) continue;
      shown.background[i] = BackgroundOf(vga, font[byte], x, text.y);
    }
    found.push_back(std::move(shown));
  }
  return found;
}

void EraseTexts(VgaPlanes& picture, const std::vector<LegibleText>& texts) {
  const auto& font = BitmapFont8x8();
  for (const LegibleText& text : texts)
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      if (text.background[i] < 0) continue;
      const Glyph8x8& glyph = font[static_cast<unsigned char>(text.text[i])];
      const int x = text.x + kGlyph * static_cast<int>(i);
      for (int r = 0; r < kGlyph; ++r)
        PaintRow(picture, x, text.y + r, glyph[r], static_cast<std::uint8_t>(text.background[i]));
    }
}

void PlaceTexts(const VgaPlanes& vga, const std::vector<LegibleText>& texts,
                const PictureLayout& layout, TerminalGrid& grid) {
  if (layout.columns <= 0) return;
  const std::array<std::uint8_t, 16> shown = ShownColours(vga);
  for (const LegibleText& text : texts) {
    // The text's middle pixel row picks the terminal row. Characters then go one per cell from the
    // column holding its x, however many pixels a cell covers.
    const int row = layout.top + layout.rowOf(text.y + kGlyph / 2);
    const int column0 = layout.left + layout.columnOf(std::max(0, text.x));
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      const int column = column0 + static_cast<int>(i);
      // Characters with background -1 or falling outside the grid are skipped.
      if (text.background[i] < 0 || column >= grid.columns || row < 0 || row >= grid.rows) continue;
      TerminalCell& cell = grid.at(column, row);
      cell.ch = Cp437ToUnicode(static_cast<std::uint8_t>(text.text[i]));
      cell.fg = shown[text.colour];
      cell.bg = shown[static_cast<std::size_t>(text.background[i])];
      cell.blink = false;
    }
  }
}

}  // namespace durnax

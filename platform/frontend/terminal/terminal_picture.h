#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/terminal/terminal_painter.h"
#include "platform/pc/text_video.h"

namespace durnax {

// Where the 640x480 graphics screen lies on a terminal of termColumns x termRows cells whose
// cells are cellAspect times as high as wide: as large as fits with its aspect kept, centred.
// Cell (c, r) of the picture shows the pixels from columnStart[c] to columnStart[c + 1] - 1
// across and rowStart[r] to rowStart[r + 1] - 1 down.
struct PictureLayout {
  int left = 0, top = 0;      // the picture's first cell on the terminal, from 0
  int columns = 0, rows = 0;  // cells it covers
  std::vector<int> columnStart;
  std::vector<int> rowStart;

  // The picture's cell column and row of a pixel.
  int columnOf(int x) const;
  int rowOf(int y) const;
};
PictureLayout LayOutPicture(int termColumns, int termRows, double cellAspect);

// The graphics screen as Unicode block and sextant symbols with a foreground and a
// background colour per cell, kept up to date cell by cell: a change redraws only the cells
// whose pixels it touched. Each cell is judged on its own pixels alone, so a cell's symbol
// does not depend on what else changed.
class SymbolPicture {
 public:
  SymbolPicture();
  ~SymbolPicture();
  SymbolPicture(const SymbolPicture&) = delete;
  SymbolPicture& operator=(const SymbolPicture&) = delete;

  // A new layout; the next update draws every cell.
  void setLayout(const PictureLayout& layout);
  const PictureLayout& layout() const { return layout_; }
  // Brings the cells up to the picture; false when it has not changed since.
  bool update(const VgaPlanes& vga);
  // The picture's cells, layout columns x rows.
  const TerminalGrid& cells() const { return cells_; }

 private:
  struct Renderer;
  void renderSpan(const VgaPlanes& vga, int row, int first, int last);

  PictureLayout layout_;
  TerminalGrid cells_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<std::array<std::array<std::uint8_t, VgaPlanes::kPlaneBytes>, 4>> shown_;
  std::array<VgaPlanes::Rgb, 16> shownPalette_{};
  std::vector<std::uint8_t> dirty_;  // per cell
};

// An 8x8 text as far as the picture still shows it (ShownGlyphs). Blanks count between
// legible glyphs only, so that a padded text blanks no picture.
struct LegibleText {
  int x = 0, y = 0;
  std::uint8_t colour = 15;
  std::string text;
  // Per glyph: the colour most pixels around it have, or -1 where it is not shown.
  std::vector<int> background;
};
std::vector<LegibleText> FindLegibleTexts(const VgaPlanes& vga);

// Paints the set pixels of the legible glyphs in their background colour, so that the
// symbols do not show again what stands over them as text.
void EraseTexts(VgaPlanes& picture, const std::vector<LegibleText>& texts);

// Puts the texts as characters over the picture's cells of `grid` (the whole terminal): a
// text starts at the cell of its first glyph and goes on cell by cell, in its colour on its
// background.
void PlaceTexts(const VgaPlanes& vga, const std::vector<LegibleText>& texts,
                const PictureLayout& layout, TerminalGrid& grid);

}  // namespace durnax

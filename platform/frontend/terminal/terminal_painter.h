#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/text_video.h"

namespace durnax {

// One character cell as the terminal shows it: a Unicode character in one of the 16 PC
// colours on a background (the 8 dark ones for the text screen; pictures use all 16),
// maybe blinking.
struct TerminalCell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool blink = false;
  bool operator==(const TerminalCell&) const = default;
};

// Cells row by row from the top left; the text screen's 80x25 unless resized.
struct TerminalGrid {
  int columns = TextVideo::kColumns;
  int rows = TextVideo::kRows;
  std::vector<TerminalCell> cells =
      std::vector<TerminalCell>(TextVideo::kColumns * TextVideo::kRows);

  // Every cell blank.
  void resize(int newColumns, int newRows) {
    columns = newColumns;
    rows = newRows;
    cells.assign(static_cast<std::size_t>(columns) * rows, TerminalCell{});
  }
  TerminalCell& operator[](std::size_t i) { return cells[i]; }
  const TerminalCell& operator[](std::size_t i) const { return cells[i]; }
  // 0-based column and row.
  TerminalCell& at(int column, int row) {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
  const TerminalCell& at(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
};

// The text screen's cells in terminal form (code page 437 translated to Unicode).
void TextToGrid(const TextVideo& video, TerminalGrid& grid);

// Turns screens into the escape sequences (VT100/xterm, UTF-8) that bring a terminal from
// what it shows to the new screen. It keeps a copy of what it sent last, so only changed
// cells are sent.
class TerminalPainter {
 public:
  // Bright foregrounds as bold (the Linux console) instead of the aixterm colours 90..97;
  // such a terminal has no bright backgrounds either, so they show dark.
  explicit TerminalPainter(bool brightAsBold = false) : brightAsBold_(brightAsBold) {}

  // The terminal's contents are unknown (after a clear, a resize, a picture): the next paint
  // sends every cell. A grid of another size than the last one also sends every cell.
  void invalidate() {
    valid_ = false;
    penKnown_ = false;
  }

  // Appends what brings the terminal to `grid` with the cursor at (column, row) (1-based)
  // shown or hidden.
  void paint(const TerminalGrid& grid, int cursorColumn, int cursorRow, bool cursorVisible,
             std::string& out);

  // SGR parameters for a cell's colours, e.g. "0;5;97;44".
  std::string sgr(const TerminalCell& cell) const;

 private:
  bool brightAsBold_;
  bool valid_ = false;
  TerminalGrid shown_{};
  TerminalCell pen_{};
  bool penKnown_ = false;
  int cursorColumn_ = 0, cursorRow_ = 0;
  bool cursorVisible_ = false;
};

}  // namespace durnax

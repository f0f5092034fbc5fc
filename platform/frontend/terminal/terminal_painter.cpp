/*
 * Turns the PC text screen into terminal cells and then into escape sequences that change only
 * what differs. TextToGrid fills a TerminalGrid from text memory. TerminalPainter::paint compares
 * that grid with its copy of what it sent last and writes only the changed cells. It remembers the
 * current colours (the pen) and the cursor, so colour, move and show/hide sequences are sent only
 * when something changes.
 */
#include "platform/frontend/terminal/terminal_painter.h"

#include "platform/bytes/cp437.h"

namespace durnax {
namespace {

// PC colour order (blue first) to the ANSI order (red first).
constexpr std::uint8_t kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

void MoveTo(std::string& out, int column, int row) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

}  // namespace

void TextToGrid(const TextVideo& video, TerminalGrid& grid) {
  if (grid.columns != TextVideo::kColumns || grid.rows != TextVideo::kRows)
    grid.resize(TextVideo::kColumns, TextVideo::kRows);
  for (int i = 0; i < TextVideo::kColumns * TextVideo::kRows; ++i) {
    // Each cell is two bytes, character then attribute: e.g. attribute 0x9E gives foreground 14,
    // background (0x9E>>4)&7 = 1 and blink from bit 7.
    std::uint8_t ch = video.memory[2 * i];
    std::uint8_t attr = video.memory[2 * i + 1];
    TerminalCell& cell = grid[i];
    cell.ch = Cp437ToUnicode(ch);
    cell.fg = attr & 0x0F;
    cell.bg = (attr >> 4) & 0x07;
    cell.blink = (attr & 0x80) != 0;
  }
}

std::string TerminalPainter::sgr(const TerminalCell& cell) const {
  // Starts with a reset so bold or blink from the previous pen never carries over; e.g. fg 15, bg
  // 1, blinking, not bright-as-bold: ";5", then ";9" with ANSI 7 gives 97, then ";4" with ANSI 4
  // gives 44.
  std::string s = "0";
  if (cell.blink) s += ";5";
  int fg = kAnsiOfPc[cell.fg & 7];
  if (cell.fg & 8) {
    s += brightAsBold_ ? ";1;3" : ";9";
  } else {
    s += ";3";
  }
  AppendNumber(s, fg);
  s += (cell.bg & 8) && !brightAsBold_ ? ";10" : ";4";
  AppendNumber(s, kAnsiOfPc[cell.bg & 7]);
  return s;
}

void TerminalPainter::paint(const TerminalGrid& grid, int cursorColumn, int cursorRow,
                            bool cursorVisible, std::string& out) {
  std::size_t start = out.size();
  int atColumn = -1, atRow = -1;  // where the terminal's cursor is while drawing
  bool hidden = false;
  if (shown_.columns != grid.columns || shown_.rows != grid.rows) {
    shown_.resize(grid.columns, grid.rows);
    valid_ = false;
  }
  for (int row = 1; row <= grid.rows; ++row) {
    for (int column = 1; column <= grid.columns; ++column) {
      const TerminalCell& cell = grid.at(column - 1, row - 1);
      TerminalCell& old = shown_.at(column - 1, row - 1);
      if (valid_ && cell == old) continue;
      // The cursor is hidden before the first changed cell, and only if the terminal was showing
      // it, so it does not flicker across the screen while drawing.
      if (!hidden && cursorVisible_) out += "\x1b[?25l";
      hidden = true;
      if (atColumn != column || atRow != row) MoveTo(out, column, row);
      // A blank shows no foreground, so any pen with its background and blink will do.
      const bool fgShows = cell.ch != U' ';
      if (!penKnown_ || pen_.bg != cell.bg || pen_.blink != cell.blink ||
          (fgShows && pen_.fg != cell.fg)) {
        out += "\x1b[";
        out += sgr(cell);
        out += 'm';
        pen_ = cell;
        penKnown_ = true;
      }
      AppendUtf8(out, cell.ch);
      old = cell;
      // After a character the terminal's cursor sits one column right, so the next changed cell
      // beside it needs no move sequence.
      atColumn = column + 1;
      atRow = row;
      // At the right margin the terminal's cursor waits to wrap; its position is not safe
      // to assume.
      if (atColumn > grid.columns) atColumn = -1;
    }
  }
  valid_ = true;
  // Any output moved the terminal's cursor, so it is put back whenever something was drawn or the
  // wanted position changed.
  bool moved = out.size() != start || cursorColumn != cursorColumn_ || cursorRow != cursorRow_;
  if (cursorVisible && moved) MoveTo(out, cursorColumn, cursorRow);
  if (cursorVisible && (hidden || !cursorVisible_)) out += "\x1b[?25h";
  if (!cursorVisible && cursorVisible_ && !hidden) out += "\x1b[?25l";
  cursorColumn_ = cursorColumn;
  cursorRow_ = cursorRow;
  cursorVisible_ = cursorVisible;
}

}  // namespace durnax

// The graphics screen in terminal cells: where it lies, its symbols, its texts as text, and
// the pictures of terminals that show pictures.
#include "platform/frontend/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/bytes/cp437.h"
#include "platform/draw/graphics_library.h"
#include "platform/frontend/screen_image.h"
#include "platform/frontend/terminal/kitty_graphics.h"
#include "tests/harness/png_image.h"

namespace durnax {
namespace {

TEST(PictureLayout, AsLargeAsFitsWithItsAspectCentred) {
  const struct {
    int columns, rows;
    double aspect;
    int left, top, width, height;
  } cases[] = {
      {160, 50, 2.0, 13, 0, 133, 50},  // rows limit: 50 rows of 9.6 pixels
      {80, 25, 2.0, 6, 0, 67, 25},         {80, 60, 2.0, 0, 15, 80, 30},  // columns limit
      {200, 50, 2.5, 16, 0, 167, 50},                                     // cells of 8x20 pixels
      {1000, 400, 2.0, 180, 12, 640, 375},  // never more cells than pixels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const PictureLayout layout = LayOutPicture(c.columns, c.rows, c.aspect);
    EXPECT_EQ(layout.left, c.left);
    EXPECT_EQ(layout.top, c.top);
    EXPECT_EQ(layout.columns, c.width);
    EXPECT_EQ(layout.rows, c.height);
    ASSERT_EQ(layout.columnStart.size(), static_cast<std::size_t>(c.width + 1));
    EXPECT_EQ(layout.columnStart.back(), 640);
    EXPECT_EQ(layout.rowStart.back(), 480);
    for (int x : {0, 1, 320, 639})
      EXPECT_TRUE(layout.columnStart[layout.columnOf(x)] <= x &&
                  x < layout.columnStart[layout.columnOf(x) + 1]);
  }
}

// The colours of a cell, as a set.
std::set<int> ColoursOf(const TerminalCell& cell) {
  if (cell.ch == U' ') return {cell.bg};
  return {cell.fg, cell.bg};
}

TEST(SymbolPicture, ThinLinesSurviveAndOnlyTouchedCellsAreRedrawn) {
  for (auto [columns, rows] : {std::pair{80, 25}, std::pair{160, 50}}) {
    SCOPED_TRACE(columns);
    VgaPlanes vga;
    TextVideo video;
    GraphicsLibrary lib(vga, video);
    lib.initGraph();
    lib.setColor(14);
    lib.line(0, 101, 639, 101);  // one pixel high
    lib.line(301, 0, 301, 479);  // one pixel wide
    SymbolPicture picture;
    picture.setLayout(LayOutPicture(columns, rows, 2.0));
    const PictureLayout& layout = picture.layout();
    EXPECT_TRUE(picture.update(vga));
    EXPECT_FALSE(picture.update(vga));
    const TerminalGrid& cells = picture.cells();
    const int lineRow = layout.rowOf(101), lineColumn = layout.columnOf(301);
    for (int c = 0; c < layout.columns; ++c)
      EXPECT_EQ(ColoursOf(cells.at(c, lineRow)), (std::set<int>{0, 14})) << c;
    for (int r = 0; r < layout.rows; ++r)
      if (r != lineRow) {
        EXPECT_EQ(ColoursOf(cells.at(lineColumn, r)), (std::set<int>{0, 14})) << r;
      }
    EXPECT_EQ(ColoursOf(cells.at(0, 0)), std::set<int>{0});

    // A bright bar of a few pixels: the cells it touches change, the rest stay as they were.
    const TerminalGrid before = cells;
    lib.setFillStyle(FillStyle::Solid, 9);
    lib.bar(500, 300, 520, 330);
    EXPECT_TRUE(picture.update(vga));
    for (int r = 0; r < layout.rows; ++r)
      for (int c = 0; c < layout.columns; ++c) {
        const bool touched = c >= layout.columnOf(500) && c <= layout.columnOf(520) &&
                             r >= layout.rowOf(300) && r <= layout.rowOf(330);
        if (touched) {
          EXPECT_TRUE(ColoursOf(cells.at(c, r)).count(9)) << c << "," << r;
        } else {
          EXPECT_EQ(cells.at(c, r), before.at(c, r)) << c << "," << r;
        }
      }
  }
}

// The row of the grid as UTF-8 text.
std::string RowText(const TerminalGrid& grid, int row) {
  std::string text;
  for (int c = 0; c < grid.columns; ++c) AppendUtf8(text, grid.at(c, row).ch);
  return text;
}

TEST(PlaceTexts, TextsThePictureStillShowsStandAsCharacters) {
  for (auto [columns, rows] : {std::pair{80, 25}, std::pair{160, 50}}) {
    SCOPED_TRACE(columns);
    VgaPlanes vga;
    TextVideo video;
    GraphicsLibrary lib(vga, video);
    lib.initGraph();
    lib.setFillStyle(FillStyle::Solid, 7);
    lib.bar(100, 100, 300, 140);
    lib.setColor(0);
    lib.outTextXY(104, 104, "Motor speed");
    lib.setColor(1);
    lib.outTextXY(104, 124, "  1234 rpm  ");
    const PictureLayout layout = LayOutPicture(columns, rows, 2.0);
    TerminalGrid grid;
    grid.resize(columns, rows);
    for (TerminalCell& cell : grid.cells) cell.ch = U'#';
    PlaceTexts(vga, FindLegibleTexts(vga), layout, grid);
    const int nameRow = layout.top + layout.rowOf(108), valueRow = layout.top + layout.rowOf(128);
    const int start = layout.left + layout.columnOf(104);
    EXPECT_EQ(RowText(grid, nameRow).find("Motor speed"), start) << RowText(grid, nameRow);
    // The padding blanks no picture: the value starts at its first glyph.
    EXPECT_EQ(RowText(grid, valueRow).find("#1234 rpm#"), start + 1) << RowText(grid, valueRow);
    const TerminalCell& m = grid.at(start, nameRow);
    EXPECT_EQ(m.fg, 0);
    EXPECT_EQ(m.bg, 7);
    EXPECT_EQ(grid.at(start + 2, valueRow).fg, 1);
    // Under the characters the symbols show the box alone.
    VgaPlanes erased = vga;
    EraseTexts(erased, FindLegibleTexts(vga));
    for (int y = 100; y <= 140; ++y)
      for (int x = 100; x <= 300; ++x) ASSERT_EQ(erased.pixel(x, y), 7) << x << "," << y;

    // A window over the value hides it; taken away, the value is back.
    std::vector<std::uint8_t> saved(GraphicsLibrary::imageSize(90, 120, 310, 135));
    ASSERT_GT(lib.getImage(90, 120, 310, 135, saved), 0u);
    lib.setFillStyle(FillStyle::Solid, 4);
    lib.bar(90, 120, 310, 135);
    grid.resize(columns, rows);
    PlaceTexts(vga, FindLegibleTexts(vga), layout, grid);
    EXPECT_EQ(RowText(grid, valueRow).find("1234"), std::string::npos);
    EXPECT_NE(RowText(grid, nameRow).find("Motor speed"), std::string::npos);
    lib.putImage(90, 120, saved, PutMode::Copy);
    PlaceTexts(vga, FindLegibleTexts(vga), layout, grid);
    EXPECT_NE(RowText(grid, valueRow).find("1234 rpm"), std::string::npos);

    // A bar in the text's own colour over its glyphs is no text any more.
    lib.setFillStyle(FillStyle::Solid, 0);
    lib.bar(100, 100, 300, 115);
    grid.resize(columns, rows);
    PlaceTexts(vga, FindLegibleTexts(vga), layout, grid);
    EXPECT_EQ(RowText(grid, nameRow).find("Motor"), std::string::npos);
  }
}

TEST(KittyPicture, CarriesThePngInChunksOverTheCells) {
  EXPECT_EQ(Base64(std::vector<std::uint8_t>{}), "");
  EXPECT_EQ(Base64(std::vector<std::uint8_t>{'M'}), "TQ==");
  EXPECT_EQ(Base64(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
  EXPECT_EQ(Base64(std::vector<std::uint8_t>{'M', 'a', 'n', 0xFF}), "TWFu/w==");
  std::vector<std::uint8_t> png(10000, 0xAB);
  const std::string out = KittyPicture(png, 133, 50);
  EXPECT_EQ(out.find("\x1b_Ga=T,f=100,i=1,p=1,q=2,C=1,c=133,r=50,m=1;"), 0u);
  // 13336 base64 bytes: four commands, the last one says it is the last.
  std::size_t commands = 0;
  for (std::size_t at = 0; (at = out.find("\x1b_G", at)) != std::string::npos; ++at) ++commands;
  EXPECT_EQ(commands, 4u);
  EXPECT_NE(out.rfind("\x1b_Gm=0;"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
}

}  // namespace
}  // namespace durnax

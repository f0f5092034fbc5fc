#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pc/text_video.h"

namespace durnax {

// How lines, line paths and rectangles combine with the picture: Copy writes the colour, Xor
// flips the pixel's bits by it, so the same figure drawn twice leaves the picture as it was.
// Bars, text and pixels always copy.
enum class WriteMode : std::uint8_t { Copy, Xor };

// Lines one pixel wide, or three: each point of the thin line is widened by one pixel on
// either side across the line's main direction (above and below for a line that runs more
// across than down, left and right otherwise). No pixel of a line is drawn twice.
enum class LineThickness : std::uint8_t { Normal = 1, Thick = 3 };

// How bars are filled: Empty with the background colour, Solid with the fill colour, Pattern
// with the 8x8 user pattern, whose set bits take the fill colour and whose clear bits the
// background colour. The pattern is anchored to the screen: pixel (x, y) of the screen uses
// bit 7 - x % 8 of pattern row y % 8, so neighbouring bars continue each other's pattern.
enum class FillStyle : std::uint8_t { Empty, Solid, Pattern };
using FillPattern = std::array<std::uint8_t, 8>;

// Text placement relative to the point given to outTextXY.
//  - Horizontal: Left starts the text at x; Centre starts it at x - width / 2; Right ends it
//    just before x (it starts at x - width).
//  - Vertical, for the 8x8 font (8 rows, capitals in rows 0 to 6, row 7 for descenders):
//    Top puts row 0 at y; Centre puts the capitals' middle row (row 3) at y, so the glyph
//    spans y - 3 to y + 4; Bottom is the baseline rule: the glyph stands on y, its rows are
//    y - 8 to y - 1 and the capitals end on y - 2. So a text on the baseline y + 5 is
//    centred on y like a text centred there, and a caption on the baseline 14 rows below a
//    button's top sits in the middle of its face.
//  - Vertical, for the stroked font: Bottom puts the font's baseline on y (descenders go
//    below it); Top puts the top of the capitals on y; Centre the middle of the capitals.
enum class HorizontalAlign : std::uint8_t { Left, Centre, Right };
enum class VerticalAlign : std::uint8_t { Bottom, Centre, Top };

// The 8x8 bitmap font (code page 437, every byte a glyph, drawn at one size) or the
// stroked triplex font, scaled by the user size.
enum class TextFont : std::uint8_t { Bitmap8x8, Triplex };

// How a pasted image combines with the picture.
enum class PutMode : std::uint8_t { Copy, Xor };

// A rectangle of the screen (inclusive corners) that drawing coordinates are relative to;
// with clip set nothing is drawn outside it. Drawing never reaches outside the screen.
struct Viewport {
  int x1 = 0;
  int y1 = 0;
  int x2 = VgaPlanes::kWidth - 1;
  int y2 = VgaPlanes::kHeight - 1;
  bool clip = true;
  int width() const { return x2 - x1; }   // the largest x inside, as a drawing coordinate
  int height() const { return y2 - y1; }  // the largest y inside
};

// The graphics library of the 640x480 16-colour screen: start and close, drawing state,
// palette, lines, rectangles, bars, text and images, written into the machine's planes.
//
// Colours are pixel values 0 to 15. The background colour is the value that clearing and the
// clear bits of a fill pattern write; it does not change the palette, so colour 0 stays
// black whatever the background colour.
class GraphicsLibrary {
 public:
  GraphicsLibrary(VgaPlanes& planes, TextVideo& video);

  // --- screen -----------------------------------------------------------------------
  // Switches to the graphics mode (the video mode byte becomes 0x12), remembering the mode
  // in use before; the default state (below), the default palette and a cleared screen.
  void initGraph();
  // Back to the mode in use before initGraph.
  void closeGraph();
  // To the text mode in use before initGraph while the library stays ready (the planes keep
  // what they hold), and back into graphics. Entering graphics, as any mode change of the
  // adapter, clears the planes and sets the default state and palette; entering text mode
  // clears the text screen to blanks in light grey on black.
  void restoreCrtMode();
  void setGraphMode();
  bool active() const;

  static constexpr int maxX() { return VgaPlanes::kWidth - 1; }
  static constexpr int maxY() { return VgaPlanes::kHeight - 1; }

  // --- drawing state (defaults: colour 15, background 0, copy, normal lines, solid fill in
  // colour 15, text left and top in the 8x8 font at user size 1/1, the whole screen as a
  // clipping viewport, current position (0, 0)) --------------------------------------------
  void setColor(std::uint8_t colour) { colour_ = colour & 15; }
  std::uint8_t color() const { return colour_; }
  void setBkColor(std::uint8_t colour) { background_ = colour & 15; }
  std::uint8_t bkColor() const { return background_; }
  void setWriteMode(WriteMode mode) { writeMode_ = mode; }
  WriteMode writeMode() const { return writeMode_; }
  void setLineThickness(LineThickness thickness) { thickness_ = thickness; }
  LineThickness lineThickness() const { return thickness_; }
  void setFillStyle(FillStyle style, std::uint8_t colour);
  // Pattern fill with this pattern and colour.
  void setFillPattern(const FillPattern& pattern, std::uint8_t colour);
  FillStyle fillStyle() const { return fillStyle_; }
  std::uint8_t fillColor() const { return fillColour_; }

  // One palette register by its red, green and blue on the 0..63 scale (higher bits are
  // ignored). Entries outside 0..15 are ignored.
  void setRgbPalette(int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b);

  // A viewport with its corners in screen coordinates. Corners outside the screen or in the
  // wrong order leave the viewport as it was. The current position moves to (0, 0).
  void setViewport(int x1, int y1, int x2, int y2, bool clip);
  const Viewport& viewport() const { return viewport_; }

  // --- drawing (coordinates relative to the viewport) --------------------------------
  // The whole screen in the background colour; the current position to (0, 0).
  void clearDevice();
  // The viewport in the background colour; the current position to (0, 0).
  void clearViewport();
  void putPixel(int x, int y, std::uint8_t colour);
  // The pixel's value; 0 outside the screen.
  std::uint8_t getPixel(int x, int y) const;

  // Lines in the colour, write mode and thickness; both end points are drawn.
  void line(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y);
  // A line from the current position, which then moves to (x, y).
  void lineTo(int x, int y);
  int currentX() const { return currentX_; }
  int currentY() const { return currentY_; }
  // The outline of the rectangle with these corners, each pixel of the outline once (so an
  // Xor rectangle drawn twice leaves no trace). Thick outlines reach one pixel beyond the
  // corners on the outside and one pixel inside.
  void rectangle(int x1, int y1, int x2, int y2);
  // The rectangle with both corners included, filled with the fill style; no outline.
  // Corners in the wrong order (x2 < x1 or y2 < y1) give an empty rectangle: nothing.
  void bar(int x1, int y1, int x2, int y2);

  // --- text ---------------------------------------------------------------------------
  void setTextJustify(HorizontalAlign horizontal, VerticalAlign vertical);
  HorizontalAlign horizontalAlign() const { return horizontal_; }
  VerticalAlign verticalAlign() const { return vertical_; }
  void setTextFont(TextFont font) { font_ = font; }
  TextFont textFont() const { return font_; }
  // The stroked font's size: multX/divX across, multY/divY down (factors of 0 are ignored).
  // The 8x8 font always draws at its own size.
  void setUserCharSize(int multX, int divX, int multY, int divY);
  // Width and height in pixels of the text in the current font and size.
  int textWidth(std::string_view text) const;
  int textHeight(std::string_view text) const;
  // The text (code page 437 bytes) in the current colour, copied, placed by the
  // justification around (x, y). Texts in the 8x8 font are also recorded in the planes'
  // DrawnTexts.
  void outTextXY(int x, int y, std::string_view text);
  // Whether the picture still shows the 8x8 glyph of `byte` drawn with its top-left pixel
  // at screen position (x, y) in `colour`: every set pixel has the colour and the glyph is
  // not a block of that colour. Blanks show nothing.
  static bool glyphShown(const VgaPlanes& planes, int x, int y, unsigned char byte,
                         std::uint8_t colour);

  // --- images ---------------------------------------------------------------------------
  // Image format: width - 1 and height - 1 as 16-bit little-endian numbers, then per row
  // from the top, per plane 0 to 3, the row's pixels as (width + 7) / 8 bytes, bit 7 of the
  // first byte the leftmost pixel.
  static constexpr std::size_t imageSize(int x1, int y1, int x2, int y2) {
    if (x1 > x2 || y1 > y2) return 0;
    auto width = static_cast<std::size_t>(static_cast<long long>(x2) - x1 + 1);
    auto height = static_cast<std::size_t>(static_cast<long long>(y2) - y1 + 1);
    return 4 + 4 * ((width + 7) / 8) * height;
  }
  // Captures the rectangle (viewport coordinates, inclusive corners; pixels outside the
  // screen read as 0) into the buffer. Returns the bytes written; 0, and nothing written,
  // when the buffer is too small, a side is longer than 65536 or the corners are in the
  // wrong order.
  std::size_t getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) const;
  // Pastes an image with its top-left corner at (x, y). An image whose header promises more
  // bytes than it has is not drawn.
  void putImage(int x, int y, std::span<const std::uint8_t> image, PutMode mode);

 private:
  // Pixel access in screen coordinates, clipped to the viewport (when clipping) and the
  // screen.
  bool visible(int sx, int sy) const;
  void plot(int sx, int sy, std::uint8_t colour, WriteMode mode);
  // A line in screen coordinates, with the state's colour, write mode and thickness.
  void screenLine(int sx1, int sy1, int sx2, int sy2);
  // Fills a rectangle of screen coordinates in the style (clipped), copying.
  void barScreen(int sx1, int sy1, int sx2, int sy2, FillStyle style);
  void bitmapText(int x, int y, std::string_view text);
  void strokedText(int x, int y, std::string_view text);
  void setDefaults();

  VgaPlanes& planes_;
  TextVideo& video_;
  std::uint8_t modeBefore_ = TextVideo::kModeText;

  std::uint8_t colour_ = 15;
  std::uint8_t background_ = 0;
  WriteMode writeMode_ = WriteMode::Copy;
  LineThickness thickness_ = LineThickness::Normal;
  FillStyle fillStyle_ = FillStyle::Solid;
  std::uint8_t fillColour_ = 15;
  FillPattern pattern_{};
  HorizontalAlign horizontal_ = HorizontalAlign::Left;
  VerticalAlign vertical_ = VerticalAlign::Top;
  TextFont font_ = TextFont::Bitmap8x8;
  int multX_ = 1, divX_ = 1, multY_ = 1, divY_ = 1;
  Viewport viewport_;
  int currentX_ = 0;
  int currentY_ = 0;
};

}  // namespace durnax

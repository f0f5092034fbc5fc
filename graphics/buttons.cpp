/*
 * Draws 80x18 push buttons and the bottom bar that lines up a row of them. DrawButtonBar splits
 * its comma list into captions and passes each to DrawButton with a computed left edge; DrawButton
 * paints the frame, the cyan face and the shadow, then the caption and its key letter.
 */
#include "graphics/buttons.h"

#include <vector>

#include "graphics/boxes.h"

namespace durnax {
namespace {

constexpr int kButtonWidth = 80;
constexpr std::size_t kCaptionMax = 16;

}  // namespace

void DrawButton(GraphicsState& g, int x, int y, std::string_view caption, std::uint8_t c) {
  GraphicsLibrary& lib = g.library;
  lib.setColor(colour::kDarkGrey);
  lib.rectangle(x, y, x + 79, y + 17);
  lib.setColor(colour::kWhite);
  lib.moveTo(x + 1, y + 16);
  lib.lineTo(x + 1, y + 1);
  lib.lineTo(x + 78, y + 1);
  SolidBar(g, x + 2, y + 2, x + 76, y + 15, colour::kCyan);
  PatternBar(g, x + 1, y + 16, x + 78, y + 16, colour::kLightGrey);
  PatternBar(g, x + 77, y + 1, x + 78, y + 17, colour::kLightGrey);

  std::uint8_t captionColour = c == colour::kCyan ? colour::kBlack : c;
  int n = static_cast<int>(caption.size());
  // Centres the caption for the 8-pixel font: "Exit" gives left = x + 24, spanning x + 24 to x +
  // 56.
  int left = x + 40 - 4 * n;
  int baseline = y + 14;
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Bottom);
  lib.setColor(captionColour);
  lib.outTextXY(left, baseline, caption);
  std::size_t key = caption.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  if (key != std::string_view::npos) {
    lib.setColor(colour::kYellow);
    // Only the key letter is drawn again, over its own place in the caption, 8 pixels per
    // character before it.
    lib.outTextXY(left + 8 * static_cast<int>(key), baseline, caption.substr(key, 1));
  }
  lib.setTextJustify(HorizontalAlign::Centre, VerticalAlign::Bottom);
}

void DrawButtonBar(GraphicsState& g, std::string_view list) {
  SolidBar(g, 0, g.maxY - 19, g.maxX, g.maxY, colour::kBlue);
  if (list.empty()) return;
  std::vector<std::string_view> captions;
  while (true) {
    std::size_t comma = list.find(',');
    captions.push_back(list.substr(0, comma).substr(0, kCaptionMax));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  int n = static_cast<int>(captions.size());
  // x0 lies one button width left of the row, so button i (counted from 1) sits at 80i + x0: maxX
  // 639 with three captions gives x0 = 119 and buttons at 199, 279 and 359.
  int x0 = (g.maxX - kButtonWidth * n) / 2 - kButtonWidth;
  for (int i = 1; i <= n; ++i)
    DrawButton(g, kButtonWidth * i + x0, g.maxY - 18, captions[i - 1], colour::kWhite);
}

}  // namespace durnax

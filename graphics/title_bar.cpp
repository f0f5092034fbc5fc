/*
 * Paints the blue top bar with three texts on one baseline at y 14.
 */
#include "graphics/title_bar.h"

#include "graphics/boxes.h"

namespace durnax {
namespace {

constexpr std::string_view kProgramName = "DURNAX";
constexpr std::string_view kConverterLine = " TARVOGEN 7QX4  9MR2846 KB07 ";

}  // namespace

void DrawTitleBar(GraphicsState& g, std::string_view versionText) {
  SolidBar(g, 0, 0, g.maxX, 19, colour::kBlue);
  GraphicsLibrary& lib = g.library;
  lib.setColor(colour::kWhite);
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Bottom);
  constexpr int kBaseline = 14;
  lib.setTextFont(TextFont::Triplex);
  // Gives the stroked name full width but only two fifths of its height.
  lib.setUserCharSize(1, 1, 2, 5);
  lib.outTextXY(20, kBaseline, kProgramName);
  lib.setTextFont(TextFont::Bitmap8x8);
  lib.outTextXY(200, kBaseline, kConverterLine);
  // The version text ends 20 pixels from the right edge, at 8 pixels per character of the bitmap
  // font.
  lib.outTextXY(g.maxX - 8 * static_cast<int>(versionText.size()) - 20, kBaseline, versionText);
}

}  // namespace durnax

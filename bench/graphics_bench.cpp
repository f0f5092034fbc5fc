// Cost of drawing the graphics screen: a full redraw of an instrument-like screen (title bar,
// sixteen framed bar channels with scales and names, the button bar), and the step the live
// display repeats, one bar moving by a band.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/boxes.h"
#include "graphics/buttons.h"
#include "graphics/graphics_screen.h"
#include "graphics/title_bar.h"
#include "platform/pc/machine.h"

namespace durnax {
namespace {

void DrawFullScreen(GraphicsState& g) {
  GraphicsLibrary& lib = g.library;
  lib.clearDevice();
  DrawTitleBar(g, "V12.34");
  for (int k = 0; k < 16; ++k) {
    int x = 80 * (k % 8), y = 20 + 160 * (k / 8);
    SolidBar(g, x + 1, y + 1, x + 78, y + 158, colour::kLightGrey);
    SolidBar(g, x + 9, y + 17, x + 20, y + 152, colour::kDarkGrey);
    lib.setColor(colour::kBlack);
    lib.rectangle(x, y, x + 79, y + 159);
    PatternBar(g, x + 77, y + 1, x + 78, y + 158, colour::kWhite);
    lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Centre);
    for (int t = 0; t <= 4; ++t) {
      int yt = y + 152 - 34 * t;
      lib.line(x + 20, yt, x + 26, yt);
      lib.outTextXY(x + 29, yt + 1, std::to_string(25 * t));
    }
    lib.setTextJustify(HorizontalAlign::Centre, VerticalAlign::Centre);
    lib.outTextXY(x + 40, y + 8, "VARIABLE");
  }
  DrawButtonBar(g, "Esc=Exit,Send=FAST,Trace ON,Clear,Help");
}

void BM_GraphicsFullRedraw(benchmark::State& state) {
  Machine machine(MachineOptions::VirtualTime());
  GraphicsContext context(machine);
  GraphicsState& g = context.graphics;
  GraphicsStart(context);
  for (auto _ : state) DrawFullScreen(g);
}
BENCHMARK(BM_GraphicsFullRedraw);

void BM_GraphicsBarStep(benchmark::State& state) {
  Machine machine(MachineOptions::VirtualTime());
  GraphicsContext context(machine);
  GraphicsState& g = context.graphics;
  GraphicsStart(context);
  DrawFullScreen(g);
  int height = 0;
  for (auto _ : state) {
    int next = (height + 7) % 134;
    if (next > height)
      SolidBar(g, 10, 171 - next, 19, 171 - height, colour::kLightCyan);
    else
      SolidBar(g, 10, 171 - height, 19, 171 - next - 1, colour::kDarkGrey);
    height = next;
  }
}
BENCHMARK(BM_GraphicsBarStep);

}  // namespace
}  // namespace durnax

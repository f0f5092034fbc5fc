// Cost of presenting the text screen, unchanged and fully changed, in each frontend.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/frontend/screen_image.h"
#include "platform/frontend/terminal/terminal_frontend.h"
#include "platform/pc/machine.h"
#if defined(DURNAX_HAVE_SDL)
#include "platform/frontend/sdl/sdl_frontend.h"
#endif

namespace durnax {
namespace {

// Each cell gets a letter cycling A to Z and an attribute with background 1 to 7 and foreground
// bits 0x0F; for example, cell 0 with seed 0 gets 'A' and 0x1F. Raising the seed by one changes
// every cell's letter, since 26 never divides 1.
void FillScreen(TextVideo& video, int seed) {
  for (int i = 0; i < TextVideo::kColumns * TextVideo::kRows; ++i) {
    video.memory[2 * i] = static_cast<std::uint8_t>('A' + (i + seed) % 26);
    video.memory[2 * i + 1] = static_cast<std::uint8_t>(((i + seed) % 7 + 1) << 4 | 0x0F);
  }
}

void Present(benchmark::State& state, Frontend& frontend, bool changeEveryFrame) {
  Machine machine(MachineOptions::VirtualTime(), &frontend);
  frontend.start(machine);
  FillScreen(machine.video, 0);
  // This first present before the loop means the unchanged case times a present of an image that
  // was already shown.
  frontend.present(machine);
  int frame = 0;
  for (auto _ : state) {
    // The new seed makes each frame differ from the last one in every cell.
    if (changeEveryFrame) FillScreen(machine.video, ++frame);
    frontend.present(machine);
  }
  frontend.stop(machine);
}

void TerminalPresent(benchmark::State& state, bool changed) {
  // Output goes to /dev/null, so the frontend's encoding and writing are timed without a real
  // terminal.
  int devNull = open("/dev/null", O_WRONLY);
  TerminalFrontendOptions o;
  o.inputFd = -1;
  o.outputFd = devNull;
  o.columns = 80;
  o.rows = 25;
  auto frontend = MakeTerminalFrontendOn(o);
  Present(state, *frontend, changed);
  close(devNull);
}

void BM_TerminalPresentUnchanged(benchmark::State& state) {
  TerminalPresent(state, false);
}
void BM_TerminalPresentFullyChanged(benchmark::State& state) {
  TerminalPresent(state, true);
}
BENCHMARK(BM_TerminalPresentUnchanged);
BENCHMARK(BM_TerminalPresentFullyChanged);

void BM_RenderTextScreen(benchmark::State& state) {
  TextVideo video;
  VgaPlanes vga;
  FillScreen(video, 1);
  // Times converting text memory into VGA planes alone, without any frontend.
  for (auto _ : state) benchmark::DoNotOptimize(RenderScreen(video, vga));
}
BENCHMARK(BM_RenderTextScreen);

#if defined(DURNAX_HAVE_SDL)
void SdlPresent(benchmark::State& state, bool changed) {
  // Without a display the window goes to SDL's dummy video driver.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  // An overwrite flag of 0 keeps any driver the environment already names.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  auto frontend = MakeSdlFrontend(&error);
  // Without an SDL frontend, the benchmark is skipped and reports the error.
  if (!frontend) {
    state.SkipWithError(error.c_str());
    return;
  }
  Present(state, *frontend, changed);
}

void BM_SdlPresentUnchanged(benchmark::State& state) {
  SdlPresent(state, false);
}
void BM_SdlPresentFullyChanged(benchmark::State& state) {
  SdlPresent(state, true);
}
BENCHMARK(BM_SdlPresentUnchanged);
BENCHMARK(BM_SdlPresentFullyChanged);
#endif

}  // namespace
}  // namespace durnax

// The window draws exactly the screen picture: every character, colour and the graphics
// planes, read back from the window (SDL's dummy video driver when there is no display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/frontend/screen_image.h"
#include "platform/pc/machine.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"
#if defined(DURNAX_HAVE_SDL)
#include "platform/frontend/sdl/sdl_frontend.h"
#endif

namespace durnax {
namespace {

#if defined(DURNAX_HAVE_SDL)
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
  const std::string bytes = testing::ReadFile(p);
  return {bytes.begin(), bytes.end()};
}

TEST(SdlWindow, ShowsThePixelsOfTheScreenPicture) {
  testing::TempDir dir("sdl");
  auto shot = dir / "window.png";
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DURNAX_WINDOW_SHOT", shot.c_str(), 1);
  std::string error;
  auto frontend = MakeSdlFrontend(&error, true);
  unsetenv("DURNAX_WINDOW_SHOT");
  if (!frontend) GTEST_SKIP() << "no window: " << error;

  MachineOptions options;
  options.clockMode = Clock::Mode::Virtual;
  Machine machine(options, frontend.get());
  frontend->start(machine);
  // Every character in every colour pair, no blinking, cursor hidden.
  for (int i = 0; i < 2000; ++i) {
    machine.video.memory[2 * i] = static_cast<std::uint8_t>(i);
    machine.video.memory[2 * i + 1] = static_cast<std::uint8_t>((i / 256 * 37 + i) & 0x7F);
  }
  machine.video.setCursorShape(0x20, 0);
  frontend->present(machine);
  EXPECT_EQ(ReadBytes(shot), EncodePng(RenderScreen(machine.video, machine.vga)));

  machine.video.mode = TextVideo::kModeGraphics;
  for (int x = 0; x < 640; ++x) machine.vga.setPixel(x, x % 480, static_cast<std::uint8_t>(x % 16));
  machine.vga.palette[2] = {42, 44, 44};
  frontend->present(machine);
  EXPECT_EQ(ReadBytes(shot), EncodePng(RenderScreen(machine.video, machine.vga)));
  frontend->stop(machine);
}

TEST(SdlWindow, DriversThatDrawIntoMemoryAreNoWindow) {
  EXPECT_TRUE(SdlDriverShowsWindows("x11"));
  EXPECT_TRUE(SdlDriverShowsWindows("wayland"));
  EXPECT_TRUE(SdlDriverShowsWindows("KMSDRM"));
  EXPECT_FALSE(SdlDriverShowsWindows("offscreen"));
  EXPECT_FALSE(SdlDriverShowsWindows("dummy"));
  EXPECT_FALSE(SdlDriverShowsWindows(nullptr));
  // Chosen on purpose, such a driver is still refused unless a test asks for it.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  EXPECT_FALSE(MakeSdlFrontend(&error));
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_NE(error.find("shows no window"), std::string::npos) << error;
}

TEST(SdlWindow, OpensAtTheLargestWholeScaleThatFits) {
  const struct {
    int w, h, scale;
  } cases[] = {{1920, 1050, 2}, {1920, 1200, 3}, {2560, 1400, 3}, {3840, 2110, 5},
               {1279, 1000, 1}, {800, 600, 1},   {600, 300, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(WindowScaleFor(c.w, c.h, 640, 400), c.scale) << c.w << "x" << c.h;
}
#endif

}  // namespace
}  // namespace durnax

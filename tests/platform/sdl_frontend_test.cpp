// The window draws exactly the screen picture: every character, colour and the graphics
// planes, read back from the window (SDL's dummy video driver when there is no display).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/frontend/screen_image.h"
#include "platform/pc/machine.h"
#include "tests/harness/command_output.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"
#if defined(DURNAX_HAVE_SDL)
#include <SDL.h>

#include "platform/frontend/sdl/sdl_frontend.h"
#endif

namespace durnax {
namespace {

#if defined(DURNAX_HAVE_SDL)
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
  const std::string bytes = testing::ReadFile(p);
  return {bytes.begin(), bytes.end()};
}

// Before the first present, SDL_VIDEODRIVER falls back to the dummy driver when neither an X nor a
// Wayland display is set. The frontend then writes each presented frame as a PNG to the path in
// DURNAX_WINDOW_SHOT. That file must match, byte for byte, EncodePng of RenderScreen for the same
// video and planes. The second argument to MakeSdlFrontend lets a driver that shows no window be
// accepted; without it the dummy driver is refused, as the next test checks.
TEST(SdlWindow, ShowsThePixelsOfTheScreenPicture) {
  testing::TempDir dir("sdl");
  auto shot = dir / "window.png";
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DURNAX_WINDOW_SHOT", shot.c_str(), 1);
  std::string error;
  auto frontend = MakeSdlFrontend(&error, true);
  // The frontend has already taken the shot path while being made, so the variable is removed at
  // once and cannot reach later tests.
  unsetenv("DURNAX_WINDOW_SHOT");
  if (!frontend) GTEST_SKIP() << "no window: " << error;

  MachineOptions options;
  options.clockMode = Clock::Mode::Virtual;
  Machine machine(options, frontend.get());
  frontend->start(machine);
  // Every character in every colour pair, no blinking, cursor hidden.
  for (int i = 0; i < 2000; ++i) {
    machine.video.memory[2 * i] = static_cast<std::uint8_t>(i);
    // Bit 7 stays clear, so nothing blinks and the picture does not depend on blink timing. Adding
    // 37 for each block of 256 cells pairs each character with a different attribute on each pass.
    // For example, i=0 gives byte 0 with 0x00, and i=256 gives byte 0 again with (37+256)&0x7F =
    // 0x25.
    machine.video.memory[2 * i + 1] = static_cast<std::uint8_t>((i / 256 * 37 + i) & 0x7F);
  }
  // A start line of 0x20 hides the cursor, so the picture does not depend on when the cursor is
  // drawn.
  machine.video.setCursorShape(0x20, 0);
  frontend->present(machine);
  EXPECT_EQ(ReadBytes(shot), EncodePng(RenderScreen(machine.video, machine.vga)));

  machine.video.mode = TextVideo::kModeGraphics;
  // This draws a diagonal with one pixel per column: x=500 lands on row 20 in colour 4. Changing
  // palette entry 2 then checks that the window goes through the palette.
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
  // A null driver name counts as no window.
  EXPECT_FALSE(SdlDriverShowsWindows(nullptr));
  // Chosen on purpose, such a driver is still refused unless a test asks for it.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  EXPECT_FALSE(MakeSdlFrontend(&error));
  unsetenv("SDL_VIDEODRIVER");
  // The error is read after SDL_VIDEODRIVER is removed again, so a failed check does not leave the
  // dummy driver set for later tests.
  EXPECT_NE(error.find("shows no window"), std::string::npos) << error;
}

// The result is the largest whole multiple of 640x400 that fits both ways, but at least 1. For
// example, 1920x1050 gives 2 because 3x400=1200 is more than 1050. 1279x1000 gives 1 because
// 2x640=1280 is one pixel too wide. 600x300 still gives 1.
TEST(SdlWindow, OpensAtTheLargestWholeScaleThatFits) {
  const struct {
    int w, h, scale;
  } cases[] = {{1920, 1050, 2}, {1920, 1200, 3}, {2560, 1400, 3}, {3840, 2110, 5},
               {1279, 1000, 1}, {800, 600, 1},   {600, 300, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(WindowScaleFor(c.w, c.h, 640, 400), c.scale) << c.w << "x" << c.h;
}

// For 1920x1200 with 640x480, scale 3 would need 1440 rows, so scale 2 gives 1280x960 at
// ((1920-1280)/2, (1200-960)/2) = (320, 120). For 640x400 the picture cannot fit even once, so it
// is shrunk to 400 rows and 640x400/480 = 533 columns, at x=(640-533)/2 = 53. A zero window gives
// an empty rectangle.
TEST(SdlWindow, PictureTakesTheLargestWholeMultipleCentredOrShrinksKeepingItsAspect) {
  const struct {
    int windowW, windowH, w, h;
    PictureRect fit;
  } cases[] = {
      {1920, 1200, 640, 400, {0, 0, 1920, 1200}},     // text at 3x fills the window
      {1920, 1200, 640, 480, {320, 120, 1280, 960}},  // graphics at 2x, centred
      {1000, 700, 640, 480, {180, 110, 640, 480}},
      {640, 400, 640, 480, {53, 0, 533, 400}},  // too low: shrunk, aspect kept
      {500, 480, 640, 480, {0, 52, 500, 375}},  // too narrow
      {0, 0, 640, 480, {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitPicture(c.windowW, c.windowH, c.w, c.h), c.fit)
        << c.windowW << "x" << c.windowH << " " << c.w << "x" << c.h;
}

// A virtual X server of its own for one test, on a display number it picks itself.
class OwnXServer {
 public:
  // Xvfb is started with -displayfd, which writes the display number it chose, followed by a
  // newline, into the pipe. If the pipe, fork or exec fails, the read sees end-of-file, so
  // display_ stays empty and the test asserts on that.
  explicit OwnXServer(const std::string& screen) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent must close its copy of the write end; otherwise the read would never see
    // end-of-file if Xvfb died without writing.
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  // A server is only stopped and reaped when a child was actually forked.
  ~OwnXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Window width and height as the X server has them.
std::string XWindowSize(const std::string& display) {
  // This asks xwininfo about the window titled DURNAX and cuts each field from after its label to
  // the end of that line. A field that is not found reads as "?", so a missing window fails the
  // comparison visibly instead of matching.
  const std::string info =
      testing::RunCommand("xwininfo -display " + display + " -name DURNAX 2>/dev/null").output;
  auto field = [&](const std::string& name) {
    std::size_t at = info.find(name);
    return at == std::string::npos
               ? std::string("?")
               : info.substr(at + name.size(), info.find('\n', at) - at - name.size());
  };
  return field("Width: ") + "x" + field("Height: ");
}

// Under X the window keeps the size it opened with while the program switches between the
// text and the graphics screen, and keeps the size the user gives it; the picture it shows
// is the screen's whatever the size.
TEST(SdlWindow, KeepsItsSizeAcrossScreenSwitchesAndAfterAResize) {
  if (testing::RunCommand("command -v Xvfb && command -v xwininfo").status != 0)
    GTEST_SKIP() << "Xvfb is not installed";
  // With a 1920x1200 screen, the scale rule gives 3 for 640x400, so the window opens at exactly
  // 1920x1200, the size checked below.
  OwnXServer x("1920x1200x24");
  ASSERT_FALSE(x.display().empty());
  testing::TempDir dir("sdlsize");
  auto shot = dir / "window.png";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string oldDriver = driver ? driver : "";
  // The caller's driver choice is set aside so that SDL uses X on the private display; it is put
  // back right after the frontend exists.
  unsetenv("SDL_VIDEODRIVER");
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DURNAX_WINDOW_SHOT", shot.c_str(), 1);
  std::string error;
  auto frontend = MakeSdlFrontend(&error);
  unsetenv("DURNAX_WINDOW_SHOT");
  unsetenv("DISPLAY");
  if (!oldDriver.empty()) setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
  ASSERT_TRUE(frontend) << error;

  Machine machine(MachineOptions::VirtualTime(), frontend.get());
  frontend->start(machine);
  machine.video.setCursorShape(0x20, 0);
  for (int i = 0; i < 2000; ++i) machine.video.memory[2 * i] = static_cast<std::uint8_t>(i);
  for (int px = 0; px < 640; ++px)
    machine.vga.setPixel(px, px % 480, static_cast<std::uint8_t>(px % 16));
  // Pumping input ten times, 20 ms apart, lets the X server's resize and configure events reach
  // the frontend before present writes the shot.
  auto settle = [&] {
    for (int i = 0; i < 10; ++i) {
      frontend->pumpInput(machine);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    frontend->present(machine);
  };
  settle();
  EXPECT_EQ(XWindowSize(x.display()), "1920x1200");
  for (int i = 0; i < 4; ++i) {
    // The screen alternates graphics, text, graphics, text, checking both directions twice.
    machine.video.mode = i % 2 == 0 ? TextVideo::kModeGraphics : TextVideo::kModeText;
    settle();
    EXPECT_EQ(XWindowSize(x.display()), "1920x1200") << "after switch " << i + 1;
    EXPECT_EQ(ReadBytes(shot), EncodePng(RenderScreen(machine.video, machine.vga)));
  }

  SDL_Window* window = nullptr;
  // The window is found by scanning SDL window IDs for the title DURNAX.
  for (Uint32 id = 1; id < 1000 && !window; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id);
        w && std::string(SDL_GetWindowTitle(w)) == "DURNAX")
      window = w;
  ASSERT_TRUE(window);
  // After a resize by the user, the window keeps 1000x700 even when the screen switches mode
  // again. The shot still equals the rendered screen, because the shot is the picture and not the
  // scaled window.
  SDL_SetWindowSize(window, 1000, 700);
  machine.video.mode = TextVideo::kModeGraphics;
  machine.vga.setPixel(5, 5, 12);
  settle();
  EXPECT_EQ(XWindowSize(x.display()), "1000x700");
  EXPECT_EQ(ReadBytes(shot), EncodePng(RenderScreen(machine.video, machine.vga)));
  frontend->stop(machine);
  frontend.reset();
}
#endif

}  // namespace
}  // namespace durnax

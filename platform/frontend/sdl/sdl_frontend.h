#pragma once
#include <memory>
#include <string>

#include "platform/pc/frontend.h"

namespace durnax {

// True when a graphical display is there: DISPLAY or WAYLAND_DISPLAY set and SDL's video
// starts on it with a driver that shows windows.
bool DisplayAvailable();

// Whether SDL's video driver of that name puts windows on a screen. "offscreen" and "dummy"
// draw into memory only: a program there runs invisibly.
bool SdlDriverShowsWindows(const char* driverName);

// The window's scale: the largest whole multiple of width x height that fits the usable
// area of the screen, at least 1.
int WindowScaleFor(int usableWidth, int usableHeight, int width, int height);

// Where a picture of width x height lies in a window of windowWidth x windowHeight: the
// largest whole multiple that fits, centred; in a window too small for it, shrunk to fit
// with its aspect kept. Never stretched.
struct PictureRect {
  int x, y, w, h;
  bool operator==(const PictureRect&) const = default;
};
PictureRect FitPicture(int windowWidth, int windowHeight, int width, int height);

// The program in a window: the text screen drawn with the 8x16 font, graphics from the
// planes. The window opens at the largest whole multiple of the text screen that fits the
// display and keeps the size the user gives it: text and graphics screens alike are centred
// in it by FitPicture (F11 or Alt+Enter toggles full screen), PC key pairs from the keyboard,
// the speaker as a square wave (silence without a sound device). F12 saves a screenshot PNG
// in the current directory. Closing the window halts the machine with code 0.
//
// With DURNAX_WINDOW_SHOT=FILE in the environment, every redraw of the window is also
// saved to FILE (read back from the window), so tests can compare what it shows.
//
// Nothing, with a reason in *error, when SDL cannot open a window, or when its video driver
// shows no window unless `allowInvisible` (tests that read the picture back).
std::unique_ptr<Frontend> MakeSdlFrontend(std::string* error, bool allowInvisible = false);

}  // namespace durnax

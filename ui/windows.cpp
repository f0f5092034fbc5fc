/*
 * Keeps the stack of windows. On the text screen, OpenWindow stores the whole video memory at the
 * next offset of one extended memory block and records the window. CloseWindow pops both, then
 * loads the saved screen or, without a block, redraws the background and the frames still open.
 * The graphics screen is handed to the graphics window code. The line buffer guard parks
 * lineBuffer in extended memory, or copies it to the heap, and puts it back when the guard leaves
 * scope.
 */
#include "ui/windows.h"

#include <algorithm>
#include <exception>
#include <string>

#include "ui/graphics_window.h"
#include "ui/screen.h"
#include "ui/ui_context.h"

namespace durnax {
namespace {

constexpr std::uint32_t kScreenBytes = TextVideo::kBytes;
constexpr std::uint32_t kLineBufferBytes = UiState::kLineBufferLines * UiState::kLineBytes;

// The shadow is two columns wide. The first column right of the frame is black on black, which
// hides its character. The second is grey on black, written only while x2 is below 79.
void ShadowRow(UiContext& d, int row, int x2) {
  SetRowAttributes(d, row, x2 + 1, 1, 0x00);
  if (x2 < 79) SetRowAttributes(d, row, x2 + 2, 1, 0x07);
}

void DrawTextWindow(UiContext& d, int x1, int y1, int x2, int y2, std::uint8_t textColour,
                    std::uint8_t background, std::string_view title, std::string_view keyBar,
                    std::string_view frame) {
  d.screen.textColor(textColour);
  d.screen.textBackground(background);
  auto ch = [&](int i) {
    return std::string(1, frame.size() > static_cast<std::size_t>(i) ? frame[i] : ' ');
  };
  std::string horizontal(static_cast<std::size_t>(std::max(0, x2 - x1 - 1)), ch(4)[0]);

  WriteAt(d, x1, y1, ch(0) + horizontal + ch(1));
  std::string t(1, ' ');
  t.append(title).push_back(' ');
  // Example: x1 10, x2 30 and title "Menu" give " Menu ", 6 characters long, at column (41 - 6) /
  // 2 = 17.
  WriteAt(d, (x1 + x2 + 1 - static_cast<int>(t.size())) / 2, y1, t);

  std::string inner(static_cast<std::size_t>(std::max(0, x2 - x1 - 1)), ' ');
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    WriteAt(d, x1, y, ch(5) + inner + ch(5));
    ShadowRow(d, y, x2);
  }
  WriteAt(d, x1, y2, ch(2) + horizontal + ch(3));

  // A red background, as in the message boxes, gets no key bar.
  if (background != colour::kRed) {
    bool highlight = false;
    d.screen.gotoXY(x1 + 2, y2);
    for (char c : keyBar) {
      if (c == '~') {
        highlight = !highlight;
        d.screen.textColor(highlight ? colour::kYellow : textColour);
        continue;
      }
      d.screen.write(std::string_view(&c, 1));
    }
    d.screen.textColor(textColour);
  }
  ShadowRow(d, y2, x2);
  // The bottom shadow runs from x1+2 to min(x2,78)+2, lining up with the two-column side shadow.
  if (y2 < 25) SetRowAttributes(d, y2 + 1, x1 + 2, std::min(x2, 78) + 2 - (x1 + 2) + 1, 0x07);
}

// Without a saved screen, what can be drawn again is drawn again: the background screen and
// the frames of the windows still open, their contents gone. The screen library's state is
// as a restored screen would leave it.
void RedrawOpenWindows(UiContext& d) {
  ScreenLib& lib = d.screen;
  const std::uint8_t attr = lib.textAttr();
  const int left = lib.windowLeft(), top = lib.windowTop();
  const int right = lib.windowRight(), bottom = lib.windowBottom();
  const int x = lib.whereX(), y = lib.whereY();
  const std::uint8_t cursorStart = d.machine.video.cursorStart;
  const std::uint8_t cursorEnd = d.machine.video.cursorEnd;

  // The background is drawn with the whole screen as the library window, so the caller's window,
  // cursor, colours and cursor shape are saved above and put back below.
  lib.fullWindow();
  lib.textColor(colour::kLightGrey);  // the blanks of the background as at start-up
  DrawBackground(d);
  for (const UiState::TextWindow& w : d.ui.openWindows) {
    DrawTextWindow(d, w.x1, w.y1, w.x2, w.y2, w.textColour, w.background, w.title, w.keyBar,
                   w.frame);
  }

  lib.window(left, top, right, bottom);
  lib.gotoXY(x, y);
  lib.setTextAttr(attr);
  d.machine.video.setCursorShape(cursorStart, cursorEnd);
}

}  // namespace

void InitTextUserInterface(UiContext& d) {
  DetectVideoBuffer(d);
  CursorOff(d);
  d.ui.screenSaveOffset = 0;
  d.ui.openWindows.clear();
  d.ui.graphicsSaveDepth = 0;
  d.ui.graphicsWindowSaved.clear();
  d.ui.screenSaveBlock = XmsAllocate(d, 64);
  d.ui.lastResyncTick = d.machine.yieldBiosTicks();
  d.ui.watchdogRxCount = 0;
}

void OpenWindow(UiContext& d, int x1, int y1, int x2, int y2, std::uint8_t textColour,
                std::uint8_t background, bool save, std::string_view title, std::string_view keyBar,
                std::string_view frame) {
  if (!TextScreenShown(d)) {
    OpenGraphicsWindow(d, x1, y1, x2, y2, save, title, keyBar);
    return;
  }
  // The text screen always saves what lies behind a window, when there is a block to save
  // it in.
  if (d.ui.screenSaveBlock != 0) {
    XmsStore(d, d.machine.video.memory.data(), d.ui.screenSaveBlock, d.ui.screenSaveOffset,
             kScreenBytes);
  }
  // The offset advances even without a block, so it keeps counting open text windows and stays
  // paired with CloseWindow's decrement.
  d.ui.screenSaveOffset += kScreenBytes;
  d.ui.openWindows.push_back({x1, y1, x2, y2, textColour, background, std::string(title),
                              std::string(keyBar), std::string(frame)});
  DrawTextWindow(d, x1, y1, x2, y2, textColour, background, title, keyBar, frame);
}

void CloseWindow(UiContext& d) {
  if (!d.textScreenActive) {
    CloseGraphicsWindow(d);
    return;
  }
  if (d.ui.screenSaveOffset > 0) d.ui.screenSaveOffset -= kScreenBytes;
  // Popping before the redraw keeps the closing window out of it, and the load then reads the
  // offset that the window's own OpenWindow stored at.
  if (!d.ui.openWindows.empty()) d.ui.openWindows.pop_back();
  if (d.ui.screenSaveBlock == 0) {
    RedrawOpenWindows(d);
    return;
  }
  XmsLoad(d, d.machine.video.memory.data(), d.ui.screenSaveBlock, d.ui.screenSaveOffset,
          kScreenBytes);
}

std::uint16_t ParkLineBuffer(UiContext& d) {
  std::uint16_t handle = XmsAllocate(d, 64);
  if (handle != 0) XmsStore(d, d.ui.lineBuffer.data(), handle, 0, kLineBufferBytes);
  return handle;
}

void RestoreLineBuffer(UiContext& d, std::uint16_t handle) {
  if (handle == 0) return;
  XmsLoad(d, d.ui.lineBuffer.data(), handle, 0, kLineBufferBytes);
  XmsFree(d, handle);
}

SavedLineBuffer::SavedLineBuffer(UiContext& d)
    : d_(d), parked_(ParkLineBuffer(d)), unwindingAtStart_(std::uncaught_exceptions()) {
  // Without a parking block, the lines are copied whole onto the heap.
  if (parked_ == 0) kept_ = d.ui.lineBuffer;
}

SavedLineBuffer::~SavedLineBuffer() {
  // Restores only when no exception has begun unwinding since the guard was made.
  if (std::uncaught_exceptions() == unwindingAtStart_) Restore();
}

void SavedLineBuffer::Restore() {
  if (parked_ != 0) {
    RestoreLineBuffer(d_, parked_);
    parked_ = 0;
  } else if (!kept_.empty()) {
    std::vector<std::uint8_t>& lines = d_.ui.lineBuffer;
    // Copying into the existing storage does not reallocate, so lineBuffer's data stays at the
    // same address.
    std::copy_n(kept_.begin(), std::min(kept_.size(), lines.size()), lines.begin());
    kept_.clear();
  }
}

}  // namespace durnax

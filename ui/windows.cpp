#include "ui/windows.h"

#include <algorithm>
#include <string>

#include "app/durnax.h"
#include "ui/screen.h"

namespace durnax {
namespace {

constexpr std::uint32_t kScreenBytes = TextVideo::kBytes;
constexpr std::uint32_t kLineBufferBytes =
    Configuration::kLineBufferLines * Configuration::kLineBytes;

void ShadowRow(Durnax& d, int row, int x2) {
  SetRowAttributes(d, row, x2 + 1, 1, 0x00);
  if (x2 < 79) SetRowAttributes(d, row, x2 + 2, 1, 0x07);
}

void OpenTextWindow(Durnax& d, int x1, int y1, int x2, int y2, std::uint8_t textColour,
                    std::uint8_t background, std::string_view title, std::string_view keyBar,
                    std::string_view frame) {
  XmsStore(d, d.machine.video.memory.data(), d.ui.screenSaveBlock, d.ui.screenSaveOffset,
           kScreenBytes);
  d.ui.screenSaveOffset += kScreenBytes;

  d.screen.textColor(textColour);
  d.screen.textBackground(background);
  auto ch = [&](int i) {
    return std::string(1, frame.size() > static_cast<std::size_t>(i) ? frame[i] : ' ');
  };
  std::string horizontal(static_cast<std::size_t>(std::max(0, x2 - x1 - 1)), ch(4)[0]);

  WriteAt(d, x1, y1, ch(0) + horizontal + ch(1));
  std::string t = " " + std::string(title) + " ";
  WriteAt(d, (x1 + x2 + 1 - static_cast<int>(t.size())) / 2, y1, t);

  std::string inner(static_cast<std::size_t>(std::max(0, x2 - x1 - 1)), ' ');
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    WriteAt(d, x1, y, ch(5) + inner + ch(5));
    ShadowRow(d, y, x2);
  }
  WriteAt(d, x1, y2, ch(2) + horizontal + ch(3));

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
  if (y2 < 25) SetRowAttributes(d, y2 + 1, x1 + 2, std::min(x2, 78) + 2 - (x1 + 2) + 1, 0x07);
}

}  // namespace

void OpenWindow(Durnax& d, int x1, int y1, int x2, int y2, std::uint8_t textColour,
                std::uint8_t background, bool /*save*/, std::string_view title,
                std::string_view keyBar, std::string_view frame) {
  // The text screen always saves what lies behind a window.
  OpenTextWindow(d, x1, y1, x2, y2, textColour, background, title, keyBar, frame);
}

void CloseWindow(Durnax& d) {
  if (d.ui.screenSaveOffset > 0) d.ui.screenSaveOffset -= kScreenBytes;
  XmsLoad(d, d.machine.video.memory.data(), d.ui.screenSaveBlock, d.ui.screenSaveOffset,
          kScreenBytes);
}

std::uint16_t ParkLineBuffer(Durnax& d) {
  std::uint16_t handle = XmsAllocate(d, 64);
  if (handle != 0) XmsStore(d, d.config.lineBuffer.data(), handle, 0, kLineBufferBytes);
  return handle;
}

void RestoreLineBuffer(Durnax& d, std::uint16_t handle) {
  if (handle == 0) return;
  XmsLoad(d, d.config.lineBuffer.data(), handle, 0, kLineBufferBytes);
  XmsFree(d, handle);
}

}  // namespace durnax

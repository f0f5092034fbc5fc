/*
 * Provides text-mode console output and keyboard input on the machine's video memory and key
 * queue. The output window is stored in 1-based screen coordinates; gotoXY and whereX/whereY
 * translate to and from window-relative positions. put handles control characters, writes other
 * characters in textAttr_, and wraps and scrolls inside the window only. readKey splits an
 * extended key into two reads through pendingScan_, and random is a linear congruential generator
 * that randomize seeds.
 */
#include "platform/pc/screen_lib.h"

namespace durnax {

ScreenLib::ScreenLib(Machine& machine) : machine_(machine) {}

void ScreenLib::textColor(std::uint8_t colour) {
  // Colours 16..31 are the blinking ones, like colour + 128.
  std::uint8_t c = colour;
  // For example, 20 (0x14) becomes 0x84: colour 4 with the blink bit set.
  if (c & 0x10) c = static_cast<std::uint8_t>((c & 0x0F) | 0x80);
  // The background bits are kept. For example, attribute 0x17 with colour 14 becomes 0x1E.
  textAttr_ = static_cast<std::uint8_t>((textAttr_ & 0x70) | (c & 0x8F));
}

void ScreenLib::textBackground(std::uint8_t colour) {
  textAttr_ = static_cast<std::uint8_t>((textAttr_ & 0x8F) | ((colour & 0x07) << 4));
}

void ScreenLib::window(int x1, int y1, int x2, int y2) {
  // An invalid window leaves both the old window and the cursor unchanged.
  if (x1 < 1 || y1 < 1 || x2 > TextVideo::kColumns || y2 > TextVideo::kRows || x1 > x2 || y1 > y2)
    return;
  left_ = x1;
  top_ = y1;
  right_ = x2;
  bottom_ = y2;
  gotoXY(1, 1);
}

void ScreenLib::gotoXY(int x, int y) {
  int col = left_ + x - 1;
  int row = top_ + y - 1;
  // Targets outside the window are ignored. For example, with columns 10..20, gotoXY(12, 1)
  // reaches column 21 and is dropped.
  if (x < 1 || y < 1 || col > right_ || row > bottom_) return;
  machine_.video.cursorColumn = col;
  machine_.video.cursorRow = row;
}

int ScreenLib::whereX() const {
  // Gives 0 or less when the cursor stands left of the window, as it can after window changes.
  return machine_.video.cursorColumn - left_ + 1;
}
int ScreenLib::whereY() const {
  return machine_.video.cursorRow - top_ + 1;
}

void ScreenLib::scrollUp() {
  TextVideo& v = machine_.video;
  // Only the window's columns move; the freed bottom row is blanked in the current attribute.
  for (int row = top_; row < bottom_; ++row)
    for (int col = left_; col <= right_; ++col) {
      v.character(col, row) = v.character(col, row + 1);
      v.attribute(col, row) = v.attribute(col, row + 1);
    }
  for (int col = left_; col <= right_; ++col) {
    v.character(col, bottom_) = ' ';
    v.attribute(col, bottom_) = textAttr_;
  }
}

void ScreenLib::lineFeed() {
  TextVideo& v = machine_.video;
  if (v.cursorRow < bottom_)
    ++v.cursorRow;
  else
    scrollUp();
}

void ScreenLib::put(std::uint8_t ch) {
  TextVideo& v = machine_.video;
  // The cursor may stand outside the window after the window changed; bring it inside.
  if (v.cursorColumn < left_ || v.cursorColumn > right_) v.cursorColumn = left_;
  if (v.cursorRow < top_ || v.cursorRow > bottom_) v.cursorRow = top_;
  switch (ch) {
    case 7:
      // Blocks the caller for the 100 ms tone.
      machine_.sound(800);
      machine_.delayMs(100);
      machine_.sound(0);
      return;
    case 8:
      // Backspace does not erase, and it stops at the left edge.
      if (v.cursorColumn > left_) --v.cursorColumn;
      return;
    case 10:
      lineFeed();
      return;
    case 13:
      v.cursorColumn = left_;
      return;
    default:
      break;
  }
  v.character(v.cursorColumn, v.cursorRow) = ch;
  v.attribute(v.cursorColumn, v.cursorRow) = textAttr_;
  if (v.cursorColumn < right_) {
    ++v.cursorColumn;
  } else {
    v.cursorColumn = left_;
    lineFeed();
  }
}

void ScreenLib::write(std::string_view bytes) {
  for (char c : bytes) put(static_cast<std::uint8_t>(c));
}

void ScreenLib::writeLine(std::string_view bytes) {
  write(bytes);
  put(13);
  put(10);
}

void ScreenLib::clrScr() {
  TextVideo& v = machine_.video;
  for (int row = top_; row <= bottom_; ++row)
    for (int col = left_; col <= right_; ++col) {
      v.character(col, row) = ' ';
      v.attribute(col, row) = textAttr_;
    }
  v.cursorColumn = left_;
  v.cursorRow = top_;
}

bool ScreenLib::keyPressed() {
  return pendingScan_ >= 0 || machine_.keyWaiting();
}

std::uint8_t ScreenLib::readKey() {
  if (pendingScan_ >= 0) {
    auto scan = static_cast<std::uint8_t>(pendingScan_);
    pendingScan_ = -1;
    return scan;
  }
  KeyPair k = machine_.waitKey();
  // An extended key reads as 0 followed by its scan code.
  if (k.ascii == 0) {
    pendingScan_ = k.scan;
    return 0;
  }
  return k.ascii;
}

void ScreenLib::discardKeys() {
  pendingScan_ = -1;
  machine_.discardTypedKeys();
}

void ScreenLib::randomize() {
  const DosDateTime now = machine_.dateTime();
  // Hundredths of a second since midnight. For example, 01:02:03.04 gives ((60+2)*60+3)*100+4 =
  // 372304.
  seed_ = static_cast<std::uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 +
                                     now.hundredths);
}

std::uint32_t ScreenLib::random(std::uint32_t n) {
  // Unsigned wraparound gives arithmetic modulo 2^32; the state advances even for n = 0.
  seed_ = seed_ * 1664525u + 1013904223u;
  if (n == 0) return 0;
  // Takes the high word of seed*n, which lies in 0..n-1. For example, a seed of 0x80000000 with n
  // = 10 gives 5.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * n) >> 32);
}

}  // namespace durnax

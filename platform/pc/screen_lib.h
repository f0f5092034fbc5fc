#pragma once
#include <cstdint>
#include <string_view>

#include "platform/pc/machine.h"

namespace durnax {

// The screen and keyboard library: cursor output in a current text and background colour
// inside an output window, cursor positioning, clear screen, the key-waiting test and the raw
// key read (an extended key reads as 0 and then its scan code), delays, the speaker and
// random numbers.
class ScreenLib {
 public:
  explicit ScreenLib(Machine& machine);

  // Colours. A foreground of 16..31 (or +128) blinks; backgrounds are 0..7.
  void textColor(std::uint8_t colour);
  void textBackground(std::uint8_t colour);
  std::uint8_t textAttr() const { return textAttr_; }
  void setTextAttr(std::uint8_t attr) { textAttr_ = attr; }

  // Output window in screen coordinates (1-based, inclusive). Invalid windows are ignored.
  void window(int x1, int y1, int x2, int y2);
  void fullWindow() { window(1, 1, 80, 25); }
  int windowLeft() const { return left_; }
  int windowTop() const { return top_; }
  int windowRight() const { return right_; }
  int windowBottom() const { return bottom_; }

  // Cursor position relative to the output window.
  void gotoXY(int x, int y);
  int whereX() const;
  int whereY() const;

  // Cursor output: characters in the current attribute, wrapping at the right edge of the
  // window and scrolling it at the bottom. CR, LF, BS and BEL act as controls.
  void write(std::string_view bytes);
  void writeLine(std::string_view bytes = {});
  void clrScr();

  // Keyboard.
  bool keyPressed();
  std::uint8_t readKey();
  // Drops every key typed so far, the scan code of an extended key half read included.
  void discardKeys();

  void delay(std::int64_t ms) { machine_.delayMs(ms); }
  void sound(unsigned hz) { machine_.sound(hz); }
  void noSound() { machine_.sound(0); }

  // Random numbers: random(n) in 0..n-1 (0 for n = 0). randomize seeds the generator from
  // the machine's time of day.
  void randomize();
  std::uint32_t random(std::uint32_t n);

 private:
  void put(std::uint8_t ch);
  void lineFeed();
  void scrollUp();

  Machine& machine_;
  std::uint8_t textAttr_ = 0x07;
  int left_ = 1, top_ = 1, right_ = 80, bottom_ = 25;
  int pendingScan_ = -1;
  std::uint32_t seed_ = 0;
};

}  // namespace durnax

#include "ui/key_input.h"

#include "ui/key_codes.h"
#include "ui/ui_context.h"

namespace durnax {

std::uint8_t ReadKeyCode(UiContext& d) {
  std::uint8_t ch = d.screen.readKey();
  if (ch != 0) return KeyCodeOf(ch, 0);
  return KeyCodeOf(0, d.screen.readKey());
}

void ReadFieldKey(UiContext& d, std::uint8_t& keyCode, int& field, int count) {
  for (;;) {
    std::uint8_t k = ReadKeyCode(d);
    if ((k >= 32 && k <= 122) || k == key::kEnter || k == key::kEsc) {
      keyCode = k;
      return;
    }
    if (k == key::kShiftTab || k == key::kUp) {
      field = field > 1 ? field - 1 : count;
      keyCode = key::kUp;
      return;
    }
    if (k == key::kTab || k == key::kDown) {
      field = field < count ? field + 1 : 1;
      keyCode = key::kDown;
      return;
    }
  }
}

bool EscPressed(UiContext& d) {
  if (!d.screen.keyPressed()) return false;
  const std::uint8_t ch = d.screen.readKey();
  // An extended key comes as 0 and its scan code: both are taken, so that a scan code of 27
  // (Alt+]) is not read as Esc by the next call.
  if (ch == 0) {
    d.screen.readKey();
    return false;
  }
  return ch == key::kEsc;
}

void DiscardWaitingKeys(UiContext& d) {
  d.screen.discardKeys();
}

}  // namespace durnax

/*
 * Builds one-line boxes centred on a column. OpenMessageBox opens a three-row red window around
 * the message; the other boxes open one, wait for a key, an answer or a second, and close it
 * again.
 */
#include "ui/message_box.h"

#include "ui/key_input.h"
#include "ui/screen.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace durnax {

void OpenMessageBox(UiContext& d, int centreColumn, int row, std::string_view message,
                    std::string_view title, std::string_view keyBar) {
  int n = static_cast<int>(message.size());
  // Example: a 10-character message at column 40 gives a frame from column 33 to 46, with the text
  // from column 35 to 44.
  int x1 = centreColumn - n / 2 - 2;
  int x2 = centreColumn + n / 2 + 1;
  OpenWindow(d, x1, row - 1, x2, row + 1, colour::kLightGrey, colour::kRed, true, title, keyBar,
             kSingleFrame);
  d.screen.textColor(message == "Please wait..." ? colour::kWhite + colour::kBlink
                                                 : colour::kWhite);
  WriteAt(d, x1 + 2, row, message);
}

void ShowWarning(UiContext& d, std::string_view message, bool wait) {
  OpenMessageBox(d, 40, 10, message, "Warning", "press any key");
  if (wait) {
    d.screen.readKey();
    DiscardWaitingKeys(d);
  } else {
    d.screen.delay(1000);
  }
  CloseWindow(d);
}

void ShowInfo(UiContext& d, std::string_view message) {
  OpenMessageBox(d, 40, 15, message, "Info", "");
  d.screen.delay(1000);
  CloseWindow(d);
}

bool AskYesNo(UiContext& d, std::string_view question) {
  OpenMessageBox(d, 40, 20, question, "Input", "~Y~es ~N~o");
  bool answer = false;
  for (;;) {
    std::uint8_t k = ReadKeyCode(d);
    // J counts as yes beside Y, and any key other than Y, J or N is ignored, so the box closes
    // only on an answer.
    if (k == 'J' || k == 'j' || k == 'Y' || k == 'y') {
      answer = true;
      break;
    }
    if (k == 'N' || k == 'n') break;
  }
  CloseWindow(d);
  return answer;
}

void Beep(UiContext& d) {
  d.screen.sound(800);
  d.screen.delay(100);
  d.screen.noSound();
}

}  // namespace durnax

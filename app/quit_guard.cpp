#include "app/quit_guard.h"

#include "app/durnax.h"
#include "config/file_operations.h"
#include "config/unsaved_work.h"
#include "graphics/graphics_screen.h"
#include "ui/key_input.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kQuestionColumn = 40;
constexpr int kQuestionRow = 20;

enum class SaveAnswer { kYes, kNo, kCancel };

SaveAnswer AskSaveConfiguration(Durnax& d) {
  // The answers stand in the question, as in "Quit DURNAX?  <Y> <N>": a key bar on red is
  // left out of the frame on the text screen.
  OpenMessageBox(d, kQuestionColumn, kQuestionRow, "Save configuration?  <Y>es <N>o <C>ancel",
                 "Input", "~Y~es ~N~o ~C~ancel");
  SaveAnswer answer = SaveAnswer::kCancel;
  for (;;) {
    const std::uint8_t k = ReadKeyCode(d);
    if (k == 'Y' || k == 'y' || k == 'J' || k == 'j') {
      answer = SaveAnswer::kYes;
      break;
    }
    if (k == 'N' || k == 'n') {
      answer = SaveAnswer::kNo;
      break;
    }
    if (k == 'C' || k == 'c' || k == 27) break;
  }
  CloseWindow(d);
  return answer;
}

}  // namespace

bool ConfirmQuit(Durnax& d) {
  if (!UnsavedWork(d)) return true;
  switch (AskSaveConfiguration(d)) {
    case SaveAnswer::kYes:
      return SaveConfigurationAndConfirm(d);
    case SaveAnswer::kNo:
      return true;
    case SaveAnswer::kCancel:
      break;
  }
  return false;
}

bool ConfirmCloseRequest(Durnax& d) {
  // The screen that was open is gone: its windows are forgotten, the text screen comes back.
  if (!d.textScreenActive) GraphicsStop(d);
  d.ui.openWindows.clear();
  d.ui.screenSaveOffset = 0;
  d.ui.graphicsSaveDepth = 0;
  d.ui.graphicsWindowSaved.clear();
  if (d.config.statusIndicatorDepth > 0) {
    d.config.statusIndicator = d.config.statusIndicatorStack[0];
    d.config.statusIndicatorDepth = 0;
  }
  d.screen.fullWindow();
  DrawBackground(d);
  d.machine.setCloseEndsAtOnce(true);
  const bool quit = ConfirmQuit(d);
  d.machine.setCloseEndsAtOnce(false);
  return quit;
}

}  // namespace durnax

/*
 * Lists the converter's error counters and its last errors in a text box, and clears the counters,
 * behind a small menu. Each list screen saves the line buffer, clears it and reads the data over
 * the link. Only when that transaction did not fail does it fill the lines and show the box. The
 * counter and clear actions refuse first when the converter reports the ignition off.
 * ErrorCounterLine writes its fallback name back into errorTexts, so from then on an error without
 * a text keeps its number as its text.
 */
#include "app/error_buffers.h"

#include <string>

#include "app/durnax.h"
#include "link/converter_queries.h"
#include "link/transactions.h"
#include "platform/real6/number_format.h"
#include "protocol/commands.h"
#include "ui/help_viewer.h"
#include "ui/key_input.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kBoxColumn = 40;
constexpr int kBoxLines = 16;
constexpr std::uint8_t kBoxAttribute = 0x70;
constexpr std::string_view kBoxTitle = "Error Buffer";
constexpr std::string_view kCounterSeparator = " \xB3 ";

// Falls back to the decimal number when the configuration holds no text, e.g. error 37 with an
// empty text gives "37".
std::string ShownErrorName(const Configuration& c, int error) {
  const std::string& text = c.errorTexts[error];
  return text.empty() ? std::to_string(error) : text;
}

}  // namespace

std::string ErrorCounterLine(Configuration& c, int error) {
  // Stores the fallback name in the configuration; error 0 is still shown as Checksum whatever its
  // text.
  c.errorTexts[error] = ShownErrorName(c, error);
  return IntText(c.errorCounters[error], 3) + std::string(kCounterSeparator) +
         (error == 0 ? std::string("Checksum") : c.errorTexts[error]);
}

std::string ErrorSequenceLine(const Configuration& c, int error) {
  return ShownErrorName(c, error);
}

bool IgnitionOff(Durnax& d) {
  return ReadEepromStatus(d) == command::kIgnitionOff;
}

void ShowErrorCounters(Durnax& d) {
  if (IgnitionOff(d)) {
    ShowHelp(d, "Ignition off");
    return;
  }
  SavedLineBuffer saved(d);
  d.ui.clearLines();
  ReadErrorCounters(d);
  if (!d.link.transactionFailed) {
    int j = 0;
    for (int e = 0; e < 256; ++e)
      if (d.config.errorCounters[e] != 0) d.ui.setLine(j++, ErrorCounterLine(d.config, e));
    ShowTextBox(d, kBoxColumn, kBoxLines, kBoxAttribute, kBoxTitle, " Error Counters  ");
  }
}

void ShowErrorSequence(Durnax& d) {
  SavedLineBuffer saved(d);
  d.ui.clearLines();
  ReadErrorSequence(d);
  if (!d.link.transactionFailed) {
    int k = 0;
    // Zero entries of the sequence leave no line, so the box may hold fewer than 15 errors.
    for (std::uint8_t e : d.config.errorSequence)
      if (e != 0) d.ui.setLine(k++, ErrorSequenceLine(d.config, e));
    ShowTextBox(d, kBoxColumn, kBoxLines, kBoxAttribute, kBoxTitle, " Errorsequenz  ");
  }
}

void ClearErrorCounters(Durnax& d) {
  if (IgnitionOff(d)) {
    ShowHelp(d, "Ignition off");
    return;
  }
  // The clear command is sent without waiting for an answer, and only after a yes.
  if (!AskYesNo(d, "Clear Error Buffer?  <Y> <N>")) return;
  SetCommand(d, command::kClearErrors);
  SendOnly(d);
}

void ErrorBufferMenu(Durnax& d) {
  std::uint8_t selection = 0;
  for (;;) {
    RunMenu(d, 25, 10, "Error Buffers", "Main Menu,Last 15 Errors,Error Counters,Clear Counters",
            selection);
    // The choice is kept because the window is closed before deciding whether to leave; entry 0
    // returns only after that cleanup.
    const std::uint8_t chosen = selection;
    switch (chosen) {
      case 1:
        ShowErrorSequence(d);
        break;
      case 2:
        ShowErrorCounters(d);
        break;
      case 3:
        ClearErrorCounters(d);
        break;
      default:
        break;
    }
    DiscardWaitingKeys(d);
    CloseWindow(d);
    if (chosen == 0) return;
  }
}

}  // namespace durnax

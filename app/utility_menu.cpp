/*
 * Shows the Utility menu in a loop: each pass runs the menu, opens the page of the chosen item,
 * then closes the window, and the loop ends when item 0 is chosen. The password item is listed
 * only when the user level equals 2 on entry.
 */
#include "app/utility_menu.h"

#include <string>

#include "app/access_code.h"
#include "app/converter_statistic.h"
#include "app/converter_status.h"
#include "app/durnax.h"
#include "ui/help_viewer.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "views/controller_load.h"

namespace durnax {
namespace {

constexpr std::uint8_t kPasswordLevel = 2;

}  // namespace

void UtilityMenu(Durnax& d) {
  std::uint8_t selection = 0;
  // Decided on entry: after a right code the entry stays until the menu is entered again.
  const bool password = d.config.userLevel == kPasswordLevel;
  // An item's position is its selection number: "Main Menu" is 0 and "Parameter password" is 7, so
  // without the password item the menu lists only 0 to 6.
  const std::string items =
      std::string(
          "Main Menu,Software version,Statistic,Controller Load,Interface,Error "
          "Messages,Converter Input/Output") +
      (password ? ",Parameter password" : "");
  for (;;) {
    RunMenu(d, 25, 10, "Utility", items, selection);
    const std::uint8_t chosen = selection;
    switch (chosen) {
      case 1:
        ConverterStatus(d);
        break;
      case 2:
        ConverterStatistic(d);
        break;
      case 3:
        ControllerLoad(d);
        DrawBackground(d);
        break;
      case 4:
        ShowHelp(d, "Converter Interface");
        break;
      case 5:
        ShowHelp(d, "Error Messages");
        break;
      case 6:
        ShowHelp(d, "Status and Control Bits");
        break;
      case 7:
        // Checked again so that a selection of 7 does nothing when the item is not listed.
        if (password) AccessCodeEntry(d);
        break;
      default:
        break;
    }
    // Runs on every pass, including the return on 0.
    CloseWindow(d);
    if (chosen == 0) return;
  }
}

}  // namespace durnax

#include "app/main_menu.h"

#include "app/durnax.h"
#include "app/error_buffers.h"
#include "app/quit_guard.h"
#include "app/utility_menu.h"
#include "config/file_operations.h"
#include "diagram/timing_diagram.h"
#include "editors/display_editor.h"
#include "editors/parameter_editor.h"
#include "link/config_upload.h"
#include "trace/trace_screens.h"
#include "ui/key_input.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "views/display_instruments.h"
#include "views/memory_dump.h"

namespace durnax {

std::string MainMenuItems(const Durnax& d) {
  std::string items =
      "Quit DURNAX,EDIT Display,EDIT Parameter,DISPLAY Memory (RAM+EEPROM),DISPLAY "
      "Instruments,DISPLAY Error Buffers,Timing Diagram,Read Converter Configuration,File "
      "Operations,Utility,Trace Functions";
  if (d.config.transmissionState == 0 && d.config.linkSilent) items += ",Enable Transmission";
  return items;
}

void ShowMainMenu(Durnax& d) {
  DrawBackground(d);
  RunMenu(d, 22, 6, "Main Menu", MainMenuItems(d), d.app.mainMenuChoice);
}

bool RunMainMenuChoice(Durnax& d) {
  d.screen.textColor(colour::kBlack);
  switch (d.app.mainMenuChoice) {
    case 0:
      return AskYesNo(d, "Quit DURNAX?  <Y> <N>") && ConfirmQuit(d);
    case 1:
      EditDisplays(d);
      break;
    case 2:
      EditParameters(d);
      break;
    case 3:
      MemoryDump(d);
      break;
    case 4:
      DisplayInstruments(d);
      break;
    case 5:
      ErrorBufferMenu(d);
      break;
    case 6:
      RunTimingDiagram(d);
      break;
    case 7:
      // Keys typed while the read the user asked for ran are dropped; an automatic read
      // keeps them for the screen that waits for them.
      ReadConfiguration(d);
      DiscardWaitingKeys(d);
      break;
    case 8:
      FileOperationsMenu(d);
      break;
    case 9:
      UtilityMenu(d);
      break;
    case 10:
      TraceMenu(d);
      break;
    case 11:
      EnableTransmission(d);
      break;
    default:
      // The remaining screens join the menu as they are built; until then the entry
      // returns to the menu at once.
      break;
  }
  return false;
}

void TraceMenu(Durnax& d) {
  for (;;) {
    RunMenu(d, 25, 13, "Enhanced Trace Modes",
            "Main Menu,PC Trace (slow trace),Converter Trace (fast)", d.app.traceMenuChoice);
    std::uint8_t choice = d.app.traceMenuChoice;
    DiscardWaitingKeys(d);
    // The trace screens draw over the whole screen; the menu's window, closed only after
    // them, puts back the main menu and the status line they covered.
    if (choice == 1) RunSlowTraceScreen(d);
    if (choice == 2) RunFastTraceScreen(d);
    CloseWindow(d);
    if (choice == 0) return;
  }
}

void EnableTransmission(Durnax& d) {
  d.config.transmissionState = 1;
}

}  // namespace durnax

/*
 * Runs the program from start-up to its end. StartUpUnits prepares the configuration, diagram,
 * memory, editors, trace files, timer and graphics. MainProgram then reads settings, parses the
 * command line, opens the UART, loads the configuration and loops over the main menu until a quit
 * is confirmed. Ending goes through exceptions: RunProgram catches a ProgramHalt or a RunTimeError
 * and takes its code. It then runs ExitHandler only if MainProgram had marked it installed.
 */
#include "app/program.h"

#include <new>
#include <string>

#include "app/access_code.h"
#include "app/command_line.h"
#include "app/durnax.h"
#include "app/main_menu.h"
#include "app/quit_guard.h"
#include "app/settings_file.h"
#include "config/config_files.h"
#include "diagram/diagram_search.h"
#include "editors/display_editor.h"
#include "editors/parameter_editor.h"
#include "graphics/graphics_screen.h"
#include "link/receive_interrupt.h"
#include "link/uart_driver.h"
#include "trace/pc_timer.h"
#include "trace/trace_files.h"
#include "trace/trace_ring.h"
#include "ui/key_input.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "views/memory_dump.h"

namespace durnax {
namespace {

constexpr std::uint16_t kLowExtendedMemoryKb = 900;

void MainProgram(Durnax& d) {
  d.app.mainMenuChoice = 0;
  d.screen.noSound();
  // While startingUp is set the idle recovery step does nothing, so the link is not
  // re-synchronised before the configuration is loaded.
  d.ui.startingUp = true;
  d.ui.editorEscaped = false;

  d.screen.textBackground(colour::kBlue);
  CursorOff(d);
  d.screen.clrScr();
  // What comes before the main menu (the customer notice, the project choice, a line's
  // warning) stands on the program's own screen rather than on an empty one.
  DrawBackground(d);
  // The link counts as silent and in need of re-synchronisation until data proves otherwise, so
  // the status shows "No Data Received" and recovery begins once start-up ends.
  d.config.resyncPending = true;
  d.config.linkSilent = true;
  d.screen.randomize();
  ReadSettings(d);
  LoadAccessKey(d);

  ParseCommandLine(d);
  UartOpen(d, d.link.comPortName, d.link.baudRate);
  // From here on RunProgram runs the exit handler, which closes the UART just opened.
  d.app.exitHandlerInstalled = true;
  ReserveTraceStore(d);
  // In debug mode the fast timer stays off and the idle poll's watchdog watches the link instead.
  if (!d.ui.debugMode) TimerInstall(d, kFastTickDivisor);
  d.app.parameterFileName = d.config.projectName + ".PAR";
  LoadConfiguration(d);
  d.config.docuFileName = DocuFileNameFor(d.config.configName);
  d.ui.startingUp = false;

  bool quit = false;
  while (!quit) {
    try {
      ShowMainMenu(d);
      quit = RunMainMenuChoice(d);
      CloseWindow(d);
    } catch (const ProgramHalt& h) {
      // Only a window close request is answered here; any other halt unwinds to RunProgram with
      // its code.
      if (!h.closeRequested) throw;
      quit = ConfirmCloseRequest(d);
    }
  }

  DiscardWaitingKeys(d);
  d.screen.textBackground(colour::kBlack);
  d.screen.textColor(colour::kWhite);
  d.screen.clrScr();
  CursorNormal(d);
  d.machine.halt(0);
}

}  // namespace

void ExtendedMemoryStartCheck(Durnax& d) {
  d.screen.clrScr();
  if (!XmsDetect(d)) {
    WriteFinalLine(d, "No XMS available");
    WriteFinalLine(d,
                   "\xE6"
                   "C should be at least 80386 with 2 MB RAM");
    WriteFinalLine(d, "EMM386 should be installed");
    d.machine.halt(0);
  }
  std::uint16_t largest = 0, total = 0;
  XmsQueryFree(d, largest, total);
  // Less than 900 kB in the largest free block only warns for a second; start-up goes on.
  if (largest < kLowExtendedMemoryKb) {
    d.screen.writeLine("available extended Memory only " + std::to_string(largest) + "kB");
    d.screen.delay(1000);
  }
  d.traceStore.sizeKb = 1024;
  InitTextUserInterface(d);
  d.link.ringFirstHalfFull = false;
  d.link.ringSecondHalfFull = false;
}

void StartUpUnits(Durnax& d) {
  XmsReset(d);
  d.screen.clrScr();
  try {
    InitConfiguration(d.config);
  } catch (const std::bad_alloc&) {
    WriteFinalLine(d, "not enough DOS memory");
    d.screen.readKey();
    d.machine.halt(0);
  }
  ResetReceiveState(d.link);
  ResetDiagram(d);
  ExtendedMemoryStartCheck(d);
  ResetDumpState(d);
  ResetDisplayEditorState(d);
  ResetParameterEditorState(d);
  LoadTraceSetFiles(d);
  TimerReset(d);
  PrepareGraphics(d);
}

void ExitHandler(Durnax& d) {
  // The flag makes a second call do nothing, and clearing exitHandlerInstalled keeps RunProgram
  // from calling it again.
  if (d.app.exitHandlerRan) return;
  d.app.exitHandlerRan = true;
  d.app.exitHandlerInstalled = false;
  // Graphics mode is left first so the following text-screen calls act on the text screen.
  if (!d.textScreenActive) GraphicsStop(d);
  d.screen.fullWindow();
  d.screen.clrScr();
  TimerRemove(d);
  UartClose(d);
  XmsFreeAll(d);
  CursorNormal(d);
}

int RunProgram(Durnax& d) {
  int code = 0;
  try {
    StartUpUnits(d);
    MainProgram(d);
  } catch (const ProgramHalt& h) {
    code = h.code;
  } catch (const RunTimeError& e) {
    code = e.code;
    d.finalMessages.push_back("Runtime error " + std::to_string(e.code) + ": " + e.message);
  }
  // A halt before the UART was opened skips the handler, as there is nothing yet to close.
  if (d.app.exitHandlerInstalled) {
    try {
      ExitHandler(d);
    } catch (const ProgramHalt&) {
      // A key script that ends while the exit handler runs changes nothing.
    }
  }
  return code;
}

}  // namespace durnax

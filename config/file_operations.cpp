/*
 * Runs the File Operations menu and carries out each choice. Saving, loading and renaming the
 * project go to the configuration file functions; the trace, documentation, backup and report
 * entries call hooks held in the context and do nothing when a hook is unset. After each choice
 * the menu's window is closed and the menu shown again, until Main Menu is chosen.
 */
#include "config/file_operations.h"

#include <cstdint>

#include "config/config_context.h"
#include "config/config_files.h"
#include "config/file_selection.h"
#include "config/project_name.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {

namespace {

constexpr int kMenuColumn = 28;
// Row 11 until the menu had eleven entries: a row higher, its frame stays above the status
// line on row 25.
constexpr int kMenuRow = 10;
// The switch compares choice with Item, so the entries must stay in Item's order.
constexpr std::string_view kMenuItems =
    "Main Menu,SAVE Configuration,LOAD Configuration,SAVE Trace,LOAD Trace,Document "
    "Parameter,Document Converter,Change Project Name,Restore Backup,Export Trace as CSV,"
    "Service Report";
constexpr std::string_view kProjectExtension = "CFP";
// Example: "PUMP.CFP" is listed as "PUMP"; a typed "PUMP" becomes "PUMP.CFP", and dropping these 4
// characters gives the project name back.
constexpr int kProjectStrip = 4;  // ".CFP"

enum Item : std::uint8_t {
  kMainMenu = 0,
  kSaveConfiguration = 1,
  kLoadConfiguration = 2,
  kSaveTrace = 3,
  kLoadTrace = 4,
  kDocumentParameter = 5,
  kDocumentConverter = 6,
  kChangeProjectName = 7,
  kRestoreBackup = 8,
  kExportCsv = 9,
  kServiceReport = 10,
};

}  // namespace

bool SaveConfigurationAndConfirm(ConfigContext& d) {
  // A failed save has already shown its warning; no confirmation follows.
  if (!SaveConfiguration(d)) return false;
  // The user sees under which name the files went.
  ShowInfo(d, "Saved " + d.config.projectName + ".CFV, .CFP, .CFF, .ERR, .DAT");
  return true;
}

bool ChangeProjectName(ConfigContext& d) {
  std::string name = d.config.projectName;
  for (;;) {
    // After a rejected name the window opens again holding that name; Esc leaves projectName
    // unchanged.
    if (!SelectFile(d, name, kProjectExtension, kProjectStrip, kProjectNameChars)) return false;
    name.resize(name.size() - kProjectStrip);
    // A file name may name a directory or a drive; a project name is a plain base name.
    if (ProjectNameProblem(name).empty()) break;
    Beep(d);
  }
  // Only the name changes; no configuration file is loaded or saved here.
  d.config.projectName = name;
  return true;
}

void FileOperationsMenu(ConfigContext& d) {
  std::uint8_t choice = kMainMenu;
  for (;;) {
    RunMenu(d, kMenuColumn, kMenuRow, "File Operations", kMenuItems, choice);
    switch (choice) {
      case kSaveConfiguration:
        SaveConfigurationAndConfirm(d);
        break;
      case kLoadConfiguration:
        LoadConfiguration(d);
        break;
      case kChangeProjectName:
        ChangeProjectName(d);
        break;
      case kSaveTrace:
        if (d.traceFiles.saveTrace) d.traceFiles.saveTrace();
        break;
      case kLoadTrace:
        if (d.traceFiles.loadTrace) d.traceFiles.loadTrace();
        break;
      case kDocumentParameter:
        if (d.documentation.documentParameters) d.documentation.documentParameters();
        break;
      case kDocumentConverter:
        if (d.documentation.documentConverter) d.documentation.documentConverter();
        break;
      case kRestoreBackup:
        if (d.restoreBackup) d.restoreBackup();
        break;
      case kExportCsv:
        if (d.traceFiles.exportCsv) d.traceFiles.exportCsv();
        break;
      case kServiceReport:
        if (d.serviceReport) d.serviceReport();
        break;
      // Main Menu and any other value do nothing before the window closes.
      default:
        break;
    }
    CloseWindow(d);
    if (choice == kMainMenu) return;
  }
}

}  // namespace durnax

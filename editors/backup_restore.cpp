/*
 * Lets the user pick one of the project's backups, or its configuration file, from a list and
 * compare the converter's values with it. RestoreBackup fills the shared line buffer with one line
 * per backup, plus one for the configuration file when it exists. It runs a selection list over
 * those lines inside a window, then restores the caller's lines before calling the chosen compare.
 * The configuration file takes its own path, which reads the converter's values first and keeps
 * only parameters whose names match the current table.
 */
#include "editors/backup_restore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/config_file_codec.h"
#include "editors/editor_context.h"
#include "editors/parameter_backup.h"
#include "editors/parameter_compare.h"
#include "editors/parameter_compare_screen.h"
#include "editors/parameter_file.h"
#include "link/parameter_exchange.h"
#include "lists/list_marks.h"
#include "lists/list_state.h"
#include "lists/selection_list.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/pc_colours.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kRestoreLeft = 14;
constexpr int kRestoreTop = 5;
constexpr int kRestoreRight = 67;
constexpr int kRestoreBottom = 21;
constexpr std::size_t kRestoreVersionChars = 24;
// Enough for the version line of any parameter file.
constexpr std::size_t kRestoreFirstLineBytes = 256;

// Shows the file's first line, cut to kRestoreVersionChars characters. An unreadable file shows
// "?" and an empty one shows nothing.
std::string BackupVersion(const DosFiles& files, const std::string& name) {
  std::string bytes;
  if (!files.readAll(name, kRestoreFirstLineBytes, bytes)) return "?";
  const std::vector<std::string> lines = SplitTextLines(bytes);
  std::string version = lines.empty() ? std::string() : lines.front();
  version.resize(std::min(version.size(), kRestoreVersionChars));
  return version;
}

// The values the project's configuration file holds, as they were uploaded, for the
// parameters it names as the converter does.
void CompareWithConfigurationFile(EditorContext& d, const std::string& name) {
  std::string bytes, error;
  if (!d.machine.files.readAll(name, kParameterFileBytes, bytes, &error)) {
    WarnFileError(d, "Cannot read", name, error);
    return;
  }
  // The file is read into a copy, so the project's own table stays unchanged.
  Configuration saved = d.config;
  ReadParameterFile(saved, bytes);
  ParameterSide side = TableSide(saved);
  // A parameter the file gives is kept only when its name matches the current table's name for
  // that number, so renamed entries are not compared.
  for (int n = 1; n < Configuration::kParameters; ++n)
    side.given[n] = side.given[n] && saved.parameterDefs[n].name == d.config.parameterDefs[n].name;
  ReadAllParameters(d);
  // A failed read from the converter shows the timeout warning and opens no compare screen.
  if (d.link.transactionFailed) {
    ShowWarning(d, kTransmissionTimeout, false);
    return;
  }
  CompareAndWrite(d, side, name);
}

}  // namespace

void RestoreBackup(EditorContext& d) {
  const std::vector<BackupName> backups = ProjectBackups(d.machine.files, d.config.projectName);
  const std::string configurationFile = d.config.projectName + ".CFP";
  const bool haveConfiguration = d.machine.files.exists(configurationFile);
  // With neither backups nor a configuration file there is nothing to list.
  if (backups.empty() && !haveConfiguration) {
    ShowWarning(d, "No backups of project " + d.config.projectName, true);
    return;
  }
  std::string chosen;
  {
    // The list is built in the shared line buffer, so the caller's lines are held for the length
    // of this block.
    SavedLineBuffer saved(d);
    d.ui.clearLines();
    const std::string pick(1, static_cast<char>(list_mark::kPickField));
    for (std::size_t i = 0; i < backups.size(); ++i) {
      const BackupName& b = backups[i];
      d.ui.setLine(static_cast<int>(i), pick + " " + b.dateText + "  " + b.timeText + "  " +
                                            BackupVersion(d.machine.files, b.fileName) + " ");
    }
    // The configuration's values as uploaded come last: older than any backup of a run.
    if (haveConfiguration)
      d.ui.setLine(static_cast<int>(backups.size()), pick + " " + configurationFile + " ");
    OpenWindow(d, kRestoreLeft, kRestoreTop, kRestoreRight, kRestoreBottom, colour::kWhite,
               colour::kBlue, true, "Restore Backup", " ~Enter~-Compare  ~Esc~-Back", kSingleFrame);
    ListState state;
    state.x = kRestoreLeft + 2;
    state.y = kRestoreTop + 1;
    state.width = kRestoreRight - kRestoreLeft - 4;
    state.span = kRestoreBottom - kRestoreTop - 2;
    state.attr = 0x1F;
    state.fieldAttr = 0x1F;
    // The index of the final row. With 3 backups it is 3 when the configuration line is added and
    // 2 otherwise; it is never negative, since the empty case returned above.
    state.last = static_cast<std::int16_t>(backups.size() - (haveConfiguration ? 0 : 1));
    const ListItems items = LineBufferItems(d.ui);
    {
      SelectionList list(d, items);
      list.Run(state);
      // Only an accepted pick within the rows counts, and an index past the backups means the
      // configuration line.
      if (state.result == list_result::kAccepted && state.cur >= 0 && state.cur <= state.last)
        chosen = state.cur < static_cast<int>(backups.size())
                     ? backups[static_cast<std::size_t>(state.cur)].fileName
                     : configurationFile;
    }
    CloseWindow(d);
  }  // the caller's lines are back before the compare screen fills them
  // An empty choice, as after Esc, runs neither compare.
  if (chosen == configurationFile) {
    CompareWithConfigurationFile(d, chosen);
  } else if (!chosen.empty()) {
    CompareWithParameterFile(d, chosen);
  }
}

}  // namespace durnax

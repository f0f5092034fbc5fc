/*
 * Names, lists, writes and prunes time-stamped backups of the converter's parameters. BackupStamp
 * builds a YYYYMMDD-HHMMSS stamp, and BackupStampOf checks a found leaf name against the prefix,
 * the stamp's shape, an optional _N suffix and the extension; this lets ProjectBackups drop
 * lookalike names. WriteBackup picks a free name, writes the file, then lists the backups again
 * and erases those beyond the kept count. BackUpParameters reads fresh values into the shared
 * table only long enough to format them, then restores them. BackUpBeforeFirstWrite wraps that in
 * a message box and asks the user when it fails.
 */
#include "editors/parameter_backup.h"

#include <algorithm>

#include "editors/editor_context.h"
#include "editors/parameter_file.h"
#include "link/parameter_exchange.h"
#include "platform/pc/dos_files.h"
#include "platform/real6/number_format.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::size_t kBackupStampChars = 15;  // YYYYMMDD-HHMMSS
constexpr std::string_view kBackupExtension = ".PAR";
constexpr int kBackupBoxColumn = 40;
constexpr int kBackupBoxRow = 15;

std::string BackupDigits(int value, int width) {
  std::string text = std::to_string(value);
  // Pads with leading zeros up to `width`: 7 with width 2 gives "07". A value already that wide is
  // left as it is.
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string BackupStamp(const DosDateTime& t) {
  return BackupDigits(t.year, 4) + BackupDigits(t.month, 2) + BackupDigits(t.day, 2) + "-" +
         BackupDigits(t.hour, 2) + BackupDigits(t.minute, 2) + BackupDigits(t.second, 2);
}

std::string BackupPrefix(std::string_view project) {
  return std::string(project) + "-";
}

bool BackupAllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stamp of a backup's leaf name, with an optional "_N" after it; empty when the name
// is not one of the project's backups.
std::string BackupStampOf(std::string_view leaf, std::string_view project) {
  const std::string prefix = BackupPrefix(project);
  // The name must hold the prefix, the stamp and the extension: project TRUCK needs at least 6 +
  // 15 + 4 = 25 characters.
  if (leaf.size() < prefix.size() + kBackupStampChars + kBackupExtension.size()) return {};
  if (leaf.substr(0, prefix.size()) != prefix) return {};
  if (leaf.substr(leaf.size() - kBackupExtension.size()) != kBackupExtension) return {};
  const std::string_view stamp = leaf.substr(prefix.size(), kBackupStampChars);
  const std::string_view rest =
      leaf.substr(prefix.size() + kBackupStampChars,
                  leaf.size() - prefix.size() - kBackupStampChars - kBackupExtension.size());
  // The stamp must be eight digits, a '-', and six digits.
  if (!BackupAllDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !BackupAllDigits(stamp.substr(9)))
    return {};
  // Anything between stamp and extension must be '_' followed by digits. "_" alone fails, because
  // BackupAllDigits rejects an empty string.
  if (!rest.empty() && (rest[0] != '_' || !BackupAllDigits(rest.substr(1)))) return {};
  return std::string(stamp);
}

std::string BackupInDirectory(std::string_view leaf) {
  return std::string(kBackupDirectory) + "\\" + std::string(leaf);
}

}  // namespace

std::string BackupFileName(std::string_view project, const DosDateTime& t) {
  return BackupInDirectory(BackupPrefix(project) + BackupStamp(t) + std::string(kBackupExtension));
}

std::vector<BackupName> ProjectBackups(const DosFiles& files, std::string_view project) {
  std::vector<BackupName> found;
  for (const std::string& leaf : files.search(BackupInDirectory(BackupPrefix(project) + "*.PAR"))) {
    const std::string stamp = BackupStampOf(leaf, project);
    if (stamp.empty()) continue;
    BackupName b;
    b.fileName = BackupInDirectory(leaf);
    // Reorders the stamp for display: 20261214-195700 gives 14.12.2026 and 19:57:00.
    b.dateText = stamp.substr(6, 2) + "." + stamp.substr(4, 2) + "." + stamp.substr(0, 4);
    b.timeText = stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
    found.push_back(std::move(b));
  }
  // Names sort by time, and a sequence number after the stamp sorts after the name without.
  std::reverse(found.begin(), found.end());
  return found;
}

bool WriteBackup(const DosFiles& files, std::string_view project, const DosDateTime& now,
                 std::string_view text, int keep, std::string& name, std::string& error) {
  // The directory is made, if needed, before anything else. On failure the function returns with
  // `error` filled in.
  if (!files.makeDirectory(kBackupDirectory, &error)) return false;
  const std::string stem = BackupPrefix(project) + BackupStamp(now);
  name = BackupInDirectory(stem + std::string(kBackupExtension));
  // The first backup of a second has no suffix; later ones try _2, _3 and so on until a name is
  // free.
  for (int sequence = 2; files.exists(name); ++sequence) {
    std::string leaf = stem;
    leaf.append("_").append(std::to_string(sequence)).append(kBackupExtension);
    name = BackupInDirectory(leaf);
  }
  if (!files.writeReplace(name, text, &error)) return false;
  const std::vector<BackupName> all = ProjectBackups(files, project);
  // Pruning runs after the write, so the new file is counted. Index 0 is never erased, even for
  // keep 0 or less. With keep 20 and 22 backups, entries 20 and 21 are erased.
  for (std::size_t i = static_cast<std::size_t>(std::max(keep, 1)); i < all.size(); ++i)
    files.erase(all[i].fileName);
  return true;
}

bool BackUpParameters(EditorContext& d, std::string& name, std::string& error) {
  Configuration& c = d.config;
  // The current values are copied first, because the read below may replace them in the same
  // table.
  std::array<std::uint16_t, Configuration::kParameters> kept{};
  for (int n = 0; n < Configuration::kParameters; ++n) kept[n] = c.parameterDefs[n].value;
  ReadAllParameters(d);
  const bool answered = !d.link.transactionFailed;
  // The text is formatted before the values are restored, but it is written only when the
  // converter answered.
  const std::string text = ParameterFileText(c);
  // What the table held stays: a file being loaded sends its values from there.
  for (int n = 0; n < Configuration::kParameters; ++n) c.parameterDefs[n].value = kept[n];
  if (!answered) {
    error = "the converter does not answer";
    return false;
  }
  return WriteBackup(d.machine.files, c.projectName, d.machine.dateTime(), text, d.backupsKept,
                     name, error);
}

bool BackUpBeforeFirstWrite(EditorContext& d) {
  // A kept count of 0 or less turns backups off and lets the write go ahead.
  if (d.backupsKept <= 0) return true;
  std::string name, error;
  OpenMessageBox(d, kBackupBoxColumn, kBackupBoxRow, "Backup of converter parameters", "Info", "");
  const bool saved = BackUpParameters(d, name, error);
  CloseWindow(d);
  if (saved) return true;
  std::string message = "No backup: " + error;
  // The message is cut to 72 characters before it is shown.
  ShowWarning(d, message.substr(0, 72), true);
  // The write goes ahead only when AskYesNo returns true.
  return AskYesNo(d, "Write without backup?");
}

}  // namespace durnax

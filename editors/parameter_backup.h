#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/dos_date_time.h"

namespace durnax {

class DosFiles;
struct EditorContext;

// Backups of the converter's parameters: parameter files in the project directory's
// BACKUP directory, one per program run that wrote to the converter, named after the project
// and the time ("BACKUP\TRUCK-20261214-195700.PAR"), so that they sort by time.

inline constexpr std::string_view kBackupDirectory = "BACKUP";
inline constexpr int kDefaultBackupsKept = 20;

std::string BackupFileName(std::string_view project, const DosDateTime& t);

// What a backup's name tells.
struct BackupName {
  std::string fileName;  // with the directory, as DosFiles takes it
  std::string dateText;  // "14.12.2026"
  std::string timeText;  // "19:57:00"
};
// The project's backups, newest first; names that only look alike are left out.
std::vector<BackupName> ProjectBackups(const DosFiles& files, std::string_view project);

// Writes `text` as the project's backup of `now`, making the directory when needed, then
// erases the oldest beyond `keep`. A backup of the same second gets a sequence number.
// False with the reason when the backup could not be written.
bool WriteBackup(const DosFiles& files, std::string_view project, const DosDateTime& now,
                 std::string_view text, int keep, std::string& name, std::string& error);

// Reads every parameter from the converter and keeps them as the project's newest backup;
// the table's values are those it had before. False with the reason (no answer, a file
// that could not be written).
bool BackUpParameters(EditorContext& d, std::string& name, std::string& error);

// The duty before the first parameter write of a run: the backup under an "Info" box. When
// it fails the user is told why and may still go on by confirming. True to write.
bool BackUpBeforeFirstWrite(EditorContext& d);

}  // namespace durnax

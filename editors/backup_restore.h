#pragma once

namespace durnax {

struct EditorContext;

// "Restore Backup" of the file operations: the project's backups, newest first, with their
// date, time and software version, and last the project's configuration file with the values
// it was uploaded with; Enter on one shows the compare screen between the converter and it,
// from which its values are written back. Esc leaves.
void RestoreBackup(EditorContext& d);

}  // namespace durnax

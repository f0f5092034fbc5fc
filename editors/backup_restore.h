#pragma once

namespace durnax {

struct EditorContext;

// "Restore Backup" of the file operations: the project's backups, newest first, with their
// date, time and software version; Enter on one shows the compare screen between the
// converter and the backup, from which its values are written back. Esc leaves.
void RestoreBackup(EditorContext& d);

}  // namespace durnax

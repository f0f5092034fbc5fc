/*
 * Wires the documentation, restore and pre-write backup hooks into the context's callbacks. Each
 * lambda captures `this`, so the hooks are only usable while this EditorContext lives.
 */
#include "editors/editor_context.h"

#include "editors/backup_restore.h"
#include "editors/documentation.h"
#include "editors/parameter_backup.h"

namespace durnax {

EditorContext::EditorContext(Machine& m) : LinkContext(m) {
  documentation.documentParameters = [this] { DocumentParameters(*this, false); };
  documentation.documentConverter = [this] { DocumentParameters(*this, true); };
  restoreBackup = [this] { RestoreBackup(*this); };
  link.beforeFirstParameterWrite = [this] { return BackUpBeforeFirstWrite(*this); };
}

}  // namespace durnax

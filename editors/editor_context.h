#pragma once
#include <string>

#include "editors/display_editor_state.h"
#include "editors/parameter_backup.h"
#include "editors/parameter_editor_state.h"
#include "link/link_context.h"

namespace durnax {

// The editors' own state over the link that sends what they edit; the traces stand beside
// them on the same link (a virtual base, held once by the program). Its constructor installs
// the documentation entries of the file operations.
struct EditorContext : virtual LinkContext {
  explicit EditorContext(Machine& m);

  ParameterEditorState parameterEditor;
  DisplayEditorState displayEditor;
  // The parameter file last chosen; empty until then, when projectName + ".PAR" is offered.
  std::string parameterFileName;
  // How many backups of the converter's parameters each project keeps (0: none are made).
  int backupsKept = kDefaultBackupsKept;
};

}  // namespace durnax

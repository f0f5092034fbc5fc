#pragma once
#include <string>

#include "editors/display_editor_state.h"
#include "editors/parameter_backup.h"
#include "editors/parameter_editor_state.h"
#include "trace/trace_context.h"

namespace durnax {

// The editors' own state over everything they edit and send. Its constructor installs the
// documentation entries of the file operations.
struct EditorContext : TraceContext {
  explicit EditorContext(Machine& m);

  ParameterEditorState parameterEditor;
  DisplayEditorState displayEditor;
  // The parameter file last chosen; empty until then, when projectName + ".PAR" is offered.
  std::string parameterFileName;
  // How many backups of the converter's parameters each project keeps (0: none are made).
  int backupsKept = kDefaultBackupsKept;
};

}  // namespace durnax

#pragma once
#include "editors/display_editor_state.h"
#include "editors/parameter_editor_state.h"
#include "trace/trace_context.h"

namespace durnax {

// The editors' own state over everything they edit and send.
struct EditorContext : TraceContext {
  using TraceContext::TraceContext;

  ParameterEditorState parameterEditor;
  DisplayEditorState displayEditor;
};

}  // namespace durnax

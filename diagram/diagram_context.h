#pragma once
#include "diagram/diagram_state.h"
#include "views/view_context.h"

namespace durnax {

// The timing diagram over the views: it reads the trace store and opens the trace files.
struct DiagramContext : ViewContext {
  using ViewContext::ViewContext;

  DiagramState diagram;
};

}  // namespace durnax

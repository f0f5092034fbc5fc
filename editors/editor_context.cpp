#include "editors/editor_context.h"

#include "editors/documentation.h"

namespace durnax {

EditorContext::EditorContext(Machine& m) : TraceContext(m) {
  documentation.documentParameters = [this] { DocumentParameters(*this, false); };
  documentation.documentConverter = [this] { DocumentParameters(*this, true); };
}

}  // namespace durnax

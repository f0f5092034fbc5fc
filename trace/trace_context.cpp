#include "trace/trace_context.h"

#include "trace/trace_csv_export.h"
#include "trace/trace_files.h"
#include "trace/trace_pages.h"

namespace durnax {

TraceContext::TraceContext(Machine& m) : LinkContext(m) {
  traceFiles.saveTrace = [this] {
    // Here the store's data are found afresh, so that the file holds everything the store
    // holds now, the records still in the ring included.
    FindTraceData(*this);
    SaveTrace(*this);
  };
  traceFiles.loadTrace = [this] { LoadTrace(*this); };
  traceFiles.exportCsv = [this] {
    FindTraceData(*this);
    ExportTraceCsv(*this);
  };
}

}  // namespace durnax

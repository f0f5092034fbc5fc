/*
 * Gathers every data record of the store, builds the text for the window, and asks for a file only
 * when there are rows to write.
 */
#include "trace/trace_csv_export.h"

#include <vector>

#include "config/file_selection.h"
#include "trace/trace_context.h"
#include "trace/trace_pages.h"
#include "trace/trace_ring.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"

namespace durnax {

void ExportTraceCsv(TraceContext& d, const TraceWindow& window) {
  if (TellNoTraceStore(d)) return;
  std::vector<TraceRecord> records;
  ForEachDataRecord(d, [&records](const TraceRecord& r) { records.push_back(r); });
  const TraceCsv csv = TraceCsvText(d.config, records, window);
  if (csv.rows == 0) {
    ShowWarning(d, "No recorded values to export", false);
    return;
  }
  std::string name = d.trace.csvFileName;
  // Repeats the choice until overwriting is confirmed; cancelling the choice returns. The name is
  // kept before writing, so it is offered again even if the write fails.
  do {
    if (!SelectFile(d, name, "CSV", 0)) return;
  } while (!ConfirmOverwrite(d, name));
  d.trace.csvFileName = name;
  if (!WriteFileOrWarn(d, name, csv.text)) return;
  ShowInfo(d, "Wrote " + name + ": " + TraceCsvSummary(csv));
}

}  // namespace durnax

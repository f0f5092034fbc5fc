/*
 * Reads and writes the two trace set files and the trace data files. Sets are encoded as 128 bytes
 * and repaired after loading. Trace data is saved by walking the store's data pages and appending
 * each page's encoded records. It is loaded by clearing the store and storing the file page by
 * page. Save and load leave editorEscaped set on every early return, clearing it only once a name
 * was chosen or a file passed its checks.
 */
#include "trace/trace_files.h"

#include <algorithm>
#include <array>

#include "config/file_selection.h"
#include "trace/trace_context.h"
#include "trace/trace_pages.h"
#include "trace/trace_ring.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kBoxColumn = 40;
constexpr int kBoxRow = 15;
constexpr const char* kPleaseWait = "Please wait...";

void AppendPage(std::string& out, const std::array<TraceRecord, kTraceRingHalf>& page) {
  for (const TraceRecord& r : page) {
    const auto b = EncodeTraceRecord(r);
    out.append(b.begin(), b.end());
  }
}

}  // namespace

std::string TraceFileProblem(std::size_t size) {
  if (size > kLargestTraceFileBytes) return "larger than any trace store";
  // Example: 8200 bytes is refused, while 8192 bytes are 1024 records, one page.
  if (size % TraceRecord::kBytes != 0) return "not a whole number of trace records";
  return "";
}

void LoadTraceSetFiles(TraceContext& d) {
  d.trace.slow.slowTraceState = kSlowStopped;
  LoadTraceSetFile(d, kSlowTraceSetFile, d.trace.slowTraceSet);
  LoadTraceSetFile(d, kFastTraceSetFile, d.trace.fastTraceSet);
}

bool LoadTraceSetFile(TraceContext& d, std::string_view name, TraceSet& set) {
  if (!d.machine.files.exists(name)) {
    set = DefaultTraceSet();
    return true;
  }
  std::string bytes;
  if (!ReadFileOrWarn(d, name, TraceSet::kBytes, bytes)) return false;
  if (bytes.size() < TraceSet::kBytes) {
    WarnFileError(d, "Cannot read", name, "only " + std::to_string(bytes.size()) + " of 128 bytes");
    return false;
  }
  set = DecodeTraceSet(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  RepairTraceSet(set);
  return true;
}

bool SaveTraceSetFile(TraceContext& d, std::string_view name, const TraceSet& set) {
  const auto bytes = EncodeTraceSet(set);
  return WriteFileOrWarn(
      d, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SaveTrace(TraceContext& d) {
  d.ui.editorEscaped = true;
  if (TellNoTraceStore(d)) return;
  std::string name = d.config.traceFileName;
  do {
    if (!SelectFile(d, name, kTraceFileExtension, 0)) return;
  } while (!ConfirmOverwrite(d, name));
  d.ui.editorEscaped = false;
  d.config.traceFileName = name;
  OpenMessageBox(d, kBoxColumn, kBoxRow, kPleaseWait, "Info", "");
  std::string bytes;
  bool last = false;
  // Ends once the walk reaches the page at dataEnd or finds no data page. Only pages whose first
  // record holds data are appended, each with all its records, including empty ones at its end.
  for (bool first = true; !last; first = false)
    if (NextDataPage(d, first, last)) AppendPage(bytes, d.trace.data.page);
  // The message box is closed whether or not the write succeeded.
  WriteFileOrWarn(d, name, bytes);
  CloseWindow(d);
}

void LoadTrace(TraceContext& d) {
  d.ui.editorEscaped = true;
  if (TellNoTraceStore(d)) return;
  std::string name = d.config.traceFileName;
  if (!SelectFile(d, name, kTraceFileExtension, 0)) return;
  // The name's editor cleared it; it stays set until the file is known to be loaded.
  d.ui.editorEscaped = true;
  if (!d.machine.files.exists(name)) {
    ShowWarning(d, "File not found", true);
    return;
  }
  std::string bytes;
  // Reading one byte beyond the limit lets TraceFileProblem see that a file is too large.
  if (!ReadFileOrWarn(d, name, kLargestTraceFileBytes + 1, bytes)) return;
  if (const std::string problem = TraceFileProblem(bytes.size()); !problem.empty()) {
    WarnFileError(d, "Cannot read", name, problem);
    return;
  }
  d.ui.editorEscaped = false;
  OpenMessageBox(d, kBoxColumn, kBoxRow, kPleaseWait, "Info", "");
  d.config.CaptureFlag = false;
  // A slow trace still recording would flush its next half over the loaded pages.
  d.trace.slow.slowTraceState = kSlowStopped;
  d.config.traceFileName = name;
  ClearTraceStore(d);
  for (std::size_t at = 0; at < bytes.size(); at += kTracePageBytes) {
    // Each chunk lands in a zeroed page, so a partial last page ends in empty records: 9000 bytes
    // give one full page and one of 101 records.
    std::array<std::uint8_t, kTracePageBytes> page{};
    const std::size_t n = std::min<std::size_t>(kTracePageBytes, bytes.size() - at);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n, page.begin());
    StoreTracePage(d, page.data());
  }
  CloseWindow(d);
}

}  // namespace durnax

#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "config/configuration.h"
#include "ui/ui_context.h"

namespace durnax {

// The entries of the file operations whose work lies on the trace floor above; that floor
// installs them. An entry not installed returns to the menu at once.
struct TraceFileDuties {
  std::function<void()> saveTrace;  // "SAVE Trace"
  std::function<void()> loadTrace;  // "LOAD Trace"
  std::function<void()> exportCsv;  // "Export Trace as CSV"
};

// The two documentation entries of the file operations, whose work lies on the editors'
// floor above; that floor installs them. An entry not installed returns to the menu at once.
struct DocumentationDuties {
  std::function<void()> documentParameters;  // "Document Parameter": a new file
  std::function<void()> documentConverter;   // "Document Converter": appended
};

// The configuration tables with the screens below them: files, settings, file operations.
struct ConfigContext : UiContext {
  explicit ConfigContext(Machine& m) : UiContext(m) {
    headerText = [this] { return HeaderText(config); };
  }

  Configuration config;
  TraceFileDuties traceFiles;
  DocumentationDuties documentation;
  // "Restore Backup", whose work lies on the editors' floor; not installed: back at once.
  std::function<void()> restoreBackup;
  // "Service Report", whose work lies on the program's floor; not installed: back at once.
  std::function<void()> serviceReport;
  // For the question before quitting: the tables as last saved or loaded, and the count of
  // parameter values the converter took (the link counts them) then and now.
  std::string savedConfigurationState;
  std::uint32_t parameterChanges = 0;
  std::uint32_t parameterChangesSaved = 0;
};

}  // namespace durnax

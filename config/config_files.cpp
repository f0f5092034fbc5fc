/*
 * Saves and loads a project's configuration as five files named from the project name, with the
 * endings .CFV, .CFP, .CFF, .ERR and .DAT. Saving builds all the contents with the codec and hands
 * them to writeReplaceAll together, showing an info box meanwhile and a warning if it fails.
 * Loading reads each file that exists, capped at its largest size, into the tables in a fixed
 * order; the shipped ERR_DEF.DAT stands in for a missing .ERR file. Both end by marking the tables
 * as saved, for the question before quitting.
 */
#include "config/config_files.h"

#include <string>
#include <string_view>

#include "config/config_context.h"
#include "config/config_file_codec.h"
#include "config/unsaved_work.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {

namespace {

constexpr std::string_view kDefaultErrorFile = "ERR_DEF.DAT";

// Reads one file if it exists, at most `maxBytes` of it. Returns false only when it exists
// and cannot be read.
template <typename Reader>
bool ReadIfPresent(ConfigContext& d, const std::string& name, std::size_t maxBytes, Reader read) {
  // A missing file is not an error, and the tables keep what they held.
  if (!d.machine.files.exists(name)) return true;
  std::string bytes;
  if (!ReadFileOrWarn(d, name, maxBytes, bytes)) return false;
  read(d.config, bytes);
  return true;
}

// The error texts: the project's own file, else the shipped defaults.
bool ReadErrorTexts(ConfigContext& d, const std::string& projectFile) {
  const bool own = d.machine.files.exists(projectFile);
  const std::string_view name = own ? std::string_view(projectFile) : kDefaultErrorFile;
  // When neither the project's file nor the shipped default exists, the texts stay as they were
  // and the step counts as successful.
  if (!own && !d.machine.files.locateData(name)) return true;
  std::string bytes, error;
  // Either way the read is capped at the size of a full error file.
  const bool read = own ? d.machine.files.readAll(name, kErrorFileBytes, bytes, &error)
                        : d.machine.files.readDataFile(name, kErrorFileBytes, bytes, &error);
  if (!read) {
    WarnFileError(d, "Cannot read", name, error);
    return false;
  }
  ReadErrorFile(d.config, bytes);
  return true;
}

}  // namespace

bool WriteConfigurationFiles(ConfigContext& d, std::string& failedName, std::string& error) {
  const std::string& base = d.config.projectName;
  const std::string names[] = {base + ".CFV", base + ".CFP", base + ".CFF", base + ".ERR",
                               base + ".DAT"};
  const std::string contents[] = {VariableFileBytes(d.config), ParameterFileBytes(d.config),
                                  FormatFileBytes(d.config), ErrorFileBytes(d.config),
                                  ConfigNameFileBytes(d.config)};
  DosFiles::NewContent files[std::size(names)];
  // The names and contents arrays line up by index: names[i] goes with contents[i].
  for (std::size_t i = 0; i < std::size(names); ++i) files[i] = {names[i], contents[i]};

  // All five files go to writeReplaceAll together; on failure it reports the file and the reason
  // through the out parameters.
  return d.machine.files.writeReplaceAll(files, &failedName, &error);
}

bool SaveConfiguration(ConfigContext& d) {
  OpenMessageBox(d, kConfigInfoColumn, kConfigInfoRow, "Saving Configuration", "Info", "");
  std::string failedName, error;
  const bool saved = WriteConfigurationFiles(d, failedName, error);
  CloseWindow(d);
  // Only a successful write marks the tables as saved, and the box is closed before any warning
  // appears.
  if (saved) MarkConfigurationSaved(d);
  if (!saved) WarnFileError(d, "Cannot write", failedName, error);
  return saved;
}

bool LoadConfiguration(ConfigContext& d) {
  const std::string& base = d.config.projectName;
  const std::string variableFile = base + ".CFV";
  bool ok = true;
  bool boxOpen = false;
  // The info box opens only when the variable file exists; the other files are read without it.
  if (d.machine.files.exists(variableFile)) {
    OpenMessageBox(d, kConfigInfoColumn, kConfigInfoRow, "Reading Config-Files", "Info", "");
    boxOpen = true;
    // Results are combined with &=, so a failure does not stop the later files from being read.
    ok &= ReadIfPresent(d, variableFile, kVariableFileBytes, ReadVariableFile);
  }
  ok &= ReadIfPresent(d, base + ".CFP", kParameterFileBytes, ReadParameterFile);
  ok &= ReadIfPresent(d, base + ".CFF", kFormatFileBytes, ReadFormatFile);
  // The error texts are read after the variables because ReadErrorFile searches the variables for
  // "ERR_CODE".
  ok &= ReadErrorTexts(d, base + ".ERR");
  ok &= ReadIfPresent(d, base + ".DAT", kConfigNameFileBytes, ReadConfigNameFile);
  if (boxOpen) CloseWindow(d);
  StopConfigRetry(d.config);
  ++d.config.tableLoads;
  // The tables are marked as saved even when some file failed, so the state just loaded is what
  // the question before quitting compares against.
  MarkConfigurationSaved(d);
  return ok;
}

}  // namespace durnax

#include "config/config_files.h"

#include <string>
#include <string_view>

#include "app/durnax.h"
#include "config/config_file_codec.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {

namespace {

constexpr int kInfoColumn = 40;
constexpr int kInfoRow = 15;
constexpr std::string_view kDefaultErrorFile = "ERR_DEF.DAT";
// A warning box is one line inside the 80-column screen.
constexpr std::size_t kWarningChars = 72;

// The file system's reason without the host path in front of it ("cannot write /x/Y: No
// space left on device" gives "No space left on device").
std::string ReasonOf(const std::string& error) {
  const std::size_t at = error.rfind(": ");
  return at == std::string::npos ? error : error.substr(at + 2);
}

void WarnFileError(Durnax& d, std::string_view verb, std::string_view name,
                   const std::string& error) {
  std::string message = std::string(verb) + " " + std::string(name) + ": " + ReasonOf(error);
  if (message.size() > kWarningChars) message.resize(kWarningChars);
  ShowWarning(d, message, true);
}

// Reads one file if it exists. Returns false only when it exists and cannot be read.
template <typename Reader>
bool ReadIfPresent(Durnax& d, const std::string& name, Reader read) {
  if (!d.machine.files.exists(name)) return true;
  std::string bytes, error;
  if (!d.machine.files.readAll(name, bytes, &error)) {
    WarnFileError(d, "Cannot read", name, error);
    return false;
  }
  read(d.config, bytes);
  return true;
}

// The error texts: the project's own file, else the shipped defaults.
bool ReadErrorTexts(Durnax& d, const std::string& projectFile) {
  const bool own = d.machine.files.exists(projectFile);
  const std::string_view name = own ? std::string_view(projectFile) : kDefaultErrorFile;
  if (!own && !d.machine.files.locateData(name)) return true;
  std::string bytes, error;
  const bool read = own ? d.machine.files.readAll(name, bytes, &error)
                        : d.machine.files.readDataFile(name, bytes, &error);
  if (!read) {
    WarnFileError(d, "Cannot read", name, error);
    return false;
  }
  ReadErrorFile(d.config, bytes);
  return true;
}

}  // namespace

bool SaveConfiguration(Durnax& d) {
  const std::string& base = d.config.projectName;
  const struct {
    std::string name;
    std::string bytes;
  } files[] = {
      {base + ".CFV", VariableFileBytes(d.config)},   {base + ".CFP", ParameterFileBytes(d.config)},
      {base + ".CFF", FormatFileBytes(d.config)},     {base + ".ERR", ErrorFileBytes(d.config)},
      {base + ".DAT", ConfigNameFileBytes(d.config)},
  };
  OpenMessageBox(d, kInfoColumn, kInfoRow, "Saving Configuration", "Info", "");
  std::string failedName, error;
  for (const auto& f : files) {
    if (!d.machine.files.writeReplace(f.name, f.bytes, &error)) {
      failedName = f.name;
      break;
    }
  }
  CloseWindow(d);
  if (failedName.empty()) return true;
  WarnFileError(d, "Cannot write", failedName, error);
  return false;
}

bool LoadConfiguration(Durnax& d) {
  const std::string& base = d.config.projectName;
  const std::string variableFile = base + ".CFV";
  bool ok = true;
  bool boxOpen = false;
  if (d.machine.files.exists(variableFile)) {
    OpenMessageBox(d, kInfoColumn, kInfoRow, "Reading Config-Files", "Info", "");
    boxOpen = true;
    ok &= ReadIfPresent(d, variableFile, ReadVariableFile);
  }
  ok &= ReadIfPresent(d, base + ".CFP", ReadParameterFile);
  ok &= ReadIfPresent(d, base + ".CFF", ReadFormatFile);
  ok &= ReadErrorTexts(d, base + ".ERR");
  ok &= ReadIfPresent(d, base + ".DAT", ReadConfigNameFile);
  if (boxOpen) CloseWindow(d);
  return ok;
}

}  // namespace durnax

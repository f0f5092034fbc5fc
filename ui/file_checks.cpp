#include "ui/file_checks.h"

#include <string>

#include "ui/conversions.h"
#include "ui/message_box.h"
#include "ui/ui_context.h"

namespace durnax {

namespace {

constexpr int kMaxPartChars = 8;
// A warning box is one line inside the 80-column screen.
constexpr std::size_t kWarningChars = 72;
constexpr int kMaxExtensionChars = 3;

// The rules of the name alone, on the upper-cased name.
bool NameFollowsTheRules(const std::string& name, const std::string& ext) {
  const std::size_t dot = name.find('.');
  const std::size_t p = dot == std::string::npos ? 0 : dot + 1;  // 1-based, 0 = none
  if (name.size() > p + kMaxExtensionChars) return false;
  if (ext != "*" && name.find("." + ext) == std::string::npos) return false;
  int counter = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    if (ch == ':') {
      // There is no drive but the current one: a colon is a drive letter's or nothing.
      if (i != 1) return false;
      counter = 0;
    } else if (ch == '\\' || ch == '.') {
      counter = 0;
    } else if (IsNameCharacter(ch)) {
      if (++counter > kMaxPartChars) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The file system's reason without the host path in front of it ("cannot write /x/Y: No
// space left on device" gives "No space left on device").
std::string ReasonOf(const std::string& error) {
  const std::size_t at = error.rfind(": ");
  return at == std::string::npos ? error : error.substr(at + 2);
}

}  // namespace

void WarnFileError(UiContext& d, std::string_view verb, std::string_view name,
                   const std::string& error) {
  std::string message = std::string(verb) + " " + std::string(name) + ": " + ReasonOf(error);
  if (message.size() > kWarningChars) message.resize(kWarningChars);
  ShowWarning(d, message, true);
}

bool IsNameCharacter(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == '$' || ch == '-' ||
         ch == '_' || ch == '~';
}

bool FileExists(UiContext& d, std::string_view name, bool warn) {
  const bool opened = d.machine.files.canOpen(name);
  if (!opened && warn) ShowWarning(d, "file not exists", true);
  return opened && !name.empty();
}

bool DataFileExists(UiContext& d, std::string_view name) {
  return d.machine.files.canOpenData(name) && !name.empty();
}

bool WriteFileOrWarn(UiContext& d, std::string_view name, std::string_view bytes) {
  std::string error;
  if (d.machine.files.writeReplace(name, bytes, &error)) return true;
  WarnFileError(d, "Cannot write", name, error);
  return false;
}

bool ReadFileOrWarn(UiContext& d, std::string_view name, std::size_t maxBytes, std::string& bytes) {
  std::string error;
  if (d.machine.files.readAll(name, maxBytes, bytes, &error)) return true;
  WarnFileError(d, "Cannot read", name, error);
  return false;
}

bool ValidFileName(UiContext& d, std::string_view name, std::string_view ext) {
  const std::string upperName = UpperText(name);
  if (upperName.empty() || !NameFollowsTheRules(upperName, UpperText(ext))) return false;
  if (FileExists(d, upperName, false)) return true;
  return d.machine.files.canCreate(upperName);
}

}  // namespace durnax

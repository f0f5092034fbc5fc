#include "app/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/durnax.h"
#include "editors/parameter_backup.h"
#include "platform/real6/decimal_text.h"
#include "trace/trace_store_state.h"
#include "ui/conversions.h"
#include "ui/file_checks.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {

namespace {

constexpr std::string_view kSettingsFile = "DURNAX.INI";
constexpr std::uint32_t kDefaultBaudRate = 9600;
constexpr std::uint32_t kLowestBaudRate = 300;

bool IsStandardBaudRate(std::uint32_t rate) {
  for (std::uint32_t standard :
       {300u, 600u, 1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u})
    if (rate == standard) return true;
  return false;
}

constexpr std::uint8_t kCustomerLevel = 2;
constexpr std::size_t kLineChars = 255;  // a line is read into a text of the program
// A few lines of settings; a file is read up to this size, far more than any settings file
// holds, and no further.
constexpr std::size_t kSettingsFileMaxBytes = 1u << 20;
constexpr std::size_t kDocuFileChars = 24;  // capacity of statusDocuFileName
constexpr char kCtrlZ = '\x1A';
// Shown at start-up when the settings leave the user at the customer level.
constexpr std::string_view kCustomerNotice = "Customer Mode";
constexpr std::int64_t kNoticeMs = 1000;
constexpr int kNoticeColumn = 40;
constexpr int kNoticeRow = 12;

// A decimal integer with an optional sign that fits 32 bits.
// An integer value of the file: a 32-bit signed number, nothing else on the word.
std::optional<std::int32_t> ParseInteger(std::string_view word) {
  long value = 0;
  if (!ParseDecimalInteger(word, value) || value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == ',' || ch == ':' || ch == ';' || ch == '=';
}

// Where the value behind the key starts in the original line.
std::size_t ValueStart(std::string_view rawLine, std::size_t keyLength) {
  std::size_t i = 0;
  while (i < rawLine.size() && IsBlank(rawLine[i])) ++i;
  i += keyLength;
  while (i < rawLine.size() && IsBlank(rawLine[i])) ++i;
  return std::min(i, rawLine.size());
}

// The device behind a port name is a host path, which is case-sensitive, and may be
// "tcp:HOST:PORT", whose colons are no separators: it is taken from the original line as
// the first word after the key.
std::string DeviceValue(std::string_view rawLine, std::size_t keyLength) {
  const std::size_t i = ValueStart(rawLine, keyLength);
  std::size_t end = i;
  while (end < rawLine.size() && rawLine[end] != ' ' && rawLine[end] != '\t') ++end;
  std::string value(rawLine.substr(i, end - i));
  if (UpperText(value).rfind("TCP:", 0) == 0) value.replace(0, 4, "tcp:");
  return value;
}

void ApplyLine(Durnax& d, const std::string& rawLine, bool interactive) {
  std::string line = UpperText(rawLine);
  const std::string key = NextToken(line);
  if (key == "COM") {
    while (!line.empty()) {
      if (NextToken(line) == "COM2") d.link.comPortName = "COM2";
    }
  } else if (key == "USER") {
    while (!line.empty()) {
      const std::string value = NextToken(line);
      if (value == "SUPERUSER") d.config.userLevel = 0;
      if (value == "AT_VCSW") d.config.userLevel = 1;
    }
  } else if (key == "BAUDRATE") {
    while (!line.empty()) {
      if (const auto rate = ParseInteger(NextToken(line))) {
        // A standard rate is meant as it stands (115200 does not fit 16 bits); any other
        // value keeps its low 16 bits.
        const auto value = static_cast<std::uint32_t>(*rate);
        d.link.baudRate = IsStandardBaudRate(value) ? value : (value & 0xFFFF);
      }
    }
    if (d.link.baudRate < kLowestBaudRate) d.link.baudRate = kDefaultBaudRate;
  } else if (key == "STARTTEXT") {
    const std::string topic = NextToken(line);
    // The start page usually lives in the help file itself, so the word is looked up where
    // the help file is found: the project directory, then the installed data.
    if (interactive && DataFileExists(d, topic)) ShowHelp(d, topic);
  } else if (key == "AUTOTRIGGER") {
    if (NextToken(line) == "OFF") d.config.transmissionState = 0;
  } else if (key == "TRACEBUFFERSIZE") {
    const auto size = ParseInteger(NextToken(line));
    if (size && *size >= 1 && *size <= kMaxTraceStoreKb) {
      d.traceStore.sizeKb = static_cast<std::uint32_t>(*size);
    }
  } else if (key == "DOCUFILE") {
    // A longer name would be cut to another file's name: it is refused like an invalid one.
    const std::string name = NextToken(line);
    if (name.size() <= kDocuFileChars && ValidFileName(d, name, "*")) {
      d.config.statusDocuFileName = name;
    }
  } else if (key == "ACCESSKEYFILE") {
    // A host path: case-sensitive, and the rest of the original line, blanks inside it
    // included; only the blanks that end the line are not part of it.
    std::string path(rawLine.substr(ValueStart(rawLine, key.size())));
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
    d.config.accessKeyFile = path;
  } else if (key == "BACKUPS") {
    const auto kept = ParseInteger(NextToken(line));
    if (kept && *kept >= 0) d.backupsKept = *kept;
  } else if (key == "COM1DEVICE" || key == "COM2DEVICE") {
    std::string device = DeviceValue(rawLine, key.size());
    if (!device.empty()) (key == "COM1DEVICE" ? d.link.com1Device : d.link.com2Device) = device;
  }
}

// The lines of the file as the program reads them: at most 255 characters each, the rest
// of a longer line skipped. A Ctrl+Z counts as a blank rather than as the end of the text,
// so that a stray one does not hide the lines behind it.
std::vector<std::string> SettingsLines(std::string bytes) {
  for (char& ch : bytes) {
    if (ch == kCtrlZ) ch = ' ';
  }
  std::vector<std::string> lines = SplitTextLines(bytes);
  for (std::string& l : lines) {
    if (l.size() > kLineChars) l.resize(kLineChars);
  }
  return lines;
}

}  // namespace

namespace {

// Every setting to its default, then the file's lines; false with the reason when the file
// exists but cannot be read.
bool LoadSettings(Durnax& d, bool interactive, std::string& error) {
  d.link.comPortName = "COM1";
  d.link.baudRate = kDefaultBaudRate;
  d.config.userLevel = kCustomerLevel;
  d.config.statusDocuFileName = "DOCU7QX4.TXT";
  d.config.accessKeyFile.clear();
  d.backupsKept = kDefaultBackupsKept;

  if (!d.machine.files.canOpen(kSettingsFile)) return true;
  std::string bytes;
  if (!d.machine.files.readAll(kSettingsFile, kSettingsFileMaxBytes, bytes, &error)) return false;
  for (const std::string& line : SettingsLines(std::move(bytes))) ApplyLine(d, line, interactive);
  return true;
}

}  // namespace

void ReadSettings(Durnax& d) {
  std::string error;
  // The defaults stand; the tool still works with them.
  if (!LoadSettings(d, true, error)) WarnFileError(d, "Cannot read", kSettingsFile, error);

  if (d.config.userLevel == kCustomerLevel) {
    // On the background screen, in a box that goes with the pause.
    OpenMessageBox(d, kNoticeColumn, kNoticeRow, kCustomerNotice, "Info", "");
    d.screen.delay(kNoticeMs);
    CloseWindow(d);
  }
}

void ReadSettingsQuietly(Durnax& d, std::string& problem) {
  std::string error;
  if (!LoadSettings(d, false, error))
    problem = "cannot read " + std::string(kSettingsFile) + ": " + error;
}

}  // namespace durnax

/*
 * Writes, reads and compares parameter files: a version line, a heading, then one line per
 * parameter with its number, physical value and name. Saving reads every value from the converter
 * first, then writes ParameterFileText. Loading also reads the converter, runs the file's lines
 * through ReadParameterFileEntries and TakeParameterFileLines on a copy of the table to report
 * bad, unknown and missing lines, then hands the file's values to the compare screen, which does
 * the writing. FitReport cuts any report to the line buffer.
 */
#include "editors/parameter_file.h"

#include <array>

#include "config/file_selection.h"
#include "config/physical_values.h"
#include "editors/editor_context.h"
#include "editors/parameter_compare_screen.h"
#include "link/parameter_exchange.h"
#include "platform/pc/dos_files.h"
#include "platform/real6/decimal_text.h"
#include "platform/real6/number_format.h"
#include "ui/conversions.h"
#include "ui/file_checks.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kFileNumberWidth = 3;
constexpr int kFileValueWidth = 9;
constexpr int kFileValueDecimals = 3;
// Enough for any factor a format can hold that is not finer than a nano unit.
constexpr int kFileMostDecimals = 9;
constexpr std::size_t kListedNameChars = 16;
// Names the converter does not have are listed up to this many; the rest are counted.
constexpr std::size_t kMissingNamesListed = 32;

constexpr int kReportColumn = 20;
constexpr int kReportRows = 16;
constexpr std::uint8_t kReportAttribute = 79;  // white on red

std::string ReportLinePrefix(std::size_t index) {
  return "Line " + std::to_string(index + 1) + ": ";
}

bool ParameterNamed(const Configuration& c, int n) {
  return !c.parameterDefs[n].name.empty();
}

std::string DefaultParameterFileName(const EditorContext& d) {
  // The project name with ".PAR" is offered until a save sets parameterFileName.
  return d.parameterFileName.empty() ? d.config.projectName + ".PAR" : d.parameterFileName;
}

void ShowReport(EditorContext& d, const std::vector<std::string>& messages) {
  SavedLineBuffer saved(d);
  d.ui.clearLines();
  const std::vector<std::string> lines = FitReport(messages, UiState::kLineBufferLines);
  for (std::size_t i = 0; i < lines.size(); ++i) d.ui.setLine(static_cast<int>(i), lines[i]);
  ShowTextBox(d, kReportColumn, kReportRows, kReportAttribute, "Error Messages",
              "  parameter load errors");
}

}  // namespace

std::string ParameterFileText(const Configuration& c) {
  std::vector<std::string> lines{c.configName, std::string(kParameterFileHeading)};
  // Parameter 0 and unnamed numbers are never written, which matches the parameters
  // TakeParameterFileLines expects to find in a file.
  for (int n = 1; n < Configuration::kParameters; ++n) {
    if (!ParameterNamed(c, n)) continue;
    lines.push_back(IntText(n, kFileNumberWidth) + "  " +
                    ParameterFileValueText(c, n, c.parameterDefs[n].value) + "  " +
                    c.parameterDefs[n].name);
  }
  return JoinTextLines(lines);
}

// The physical value with three decimals, or with as many more as it takes to give the same
// converter value when the file is loaded again: a format finer than a thousandth would
// otherwise change the parameter on the way through the file.
std::string ParameterFileValueText(const Configuration& c, int n, std::uint16_t raw) {
  const Real6 physical = ParameterRawToPhysical(c, n, raw);
  // Tries three to eight decimals and keeps the first text that parses and converts back to the
  // same raw value. With a ten-thousandth step, 1.2345 printed with three decimals reads back as
  // another value, so four are used. Nine decimals are the last resort and are not checked.
  for (int decimals = kFileValueDecimals; decimals < kFileMostDecimals; ++decimals) {
    const std::string text = RealText(physical, kFileValueWidth, decimals);
    Real6 read;
    if (!ParseDecimalReal(Trim(text), read)) continue;
    std::uint16_t back = raw, error = 0;
    PhysicalToRaw(c, read, n, ValueTable::Parameter, back, error);
    if (error == 0 && back == raw) return text;
  }
  return RealText(physical, kFileValueWidth, kFileMostDecimals);
}

std::vector<ParameterFileEntry> ReadParameterFileEntries(const Configuration& c,
                                                         const std::vector<std::string>& lines) {
  using Kind = ParameterFileEntry::Kind;
  std::vector<ParameterFileEntry> entries;
  // Line 1 is the software version and line 2 the heading.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::string rest = lines[i];
    // The number token is only checked for being there; the parameter is found by its name, so a
    // file's numbers need not match the table's.
    const std::string number = NextToken(rest);
    const std::string valueWord = NextToken(rest);
    ParameterFileEntry e;
    e.line = i;
    e.name = NextToken(rest);
    e.valueText = valueWord;
    if (number.empty()) continue;  // a blank line says nothing
    Real6 physical;
    if (!ParseDecimalReal(valueWord, physical)) {
      e.kind = Kind::kSyntaxError;
    } else if (e.name.empty()) {
      e.kind = Kind::kNameMissing;
    } else if (const ParameterLookup found = FindParameterByName(c, e.name); !found.found) {
      e.kind = Kind::kUnknownName;
    } else {
      e.number = found.number;
      std::uint16_t error = 0;
      e.raw = c.parameterDefs[found.number].value;
      PhysicalToRaw(c, physical, found.number, ValueTable::Parameter, e.raw, error);
      if (error != 0) e.kind = Kind::kOverflow;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<std::string> TakeParameterFileLines(Configuration& c,
                                                const std::vector<std::string>& lines) {
  using Kind = ParameterFileEntry::Kind;
  std::vector<std::string> messages;
  std::vector<std::string> unknown;
  std::size_t unknownMore = 0;
  std::array<bool, Configuration::kParameters> missing{};
  // Every named parameter starts as missing and is cleared by a line that gives it a value;
  // whatever remains at the end is reported as missing in the file.
  for (int n = 1; n < Configuration::kParameters; ++n) missing[n] = ParameterNamed(c, n);

  for (const ParameterFileEntry& e : ReadParameterFileEntries(c, lines)) {
    switch (e.kind) {
      case Kind::kSyntaxError:
        messages.push_back(ReportLinePrefix(e.line) + (e.name.empty() ? "" : e.name + " ") +
                           "value syntax error");
        break;
      case Kind::kNameMissing:
        messages.push_back(ReportLinePrefix(e.line) + "name missing");
        break;
      case Kind::kUnknownName:
        // Only the first 32 unknown names are listed, each cut to 16 characters after a dash; the
        // rest are only counted into the "and N more" line.
        if (unknown.size() < kMissingNamesListed) {
          unknown.push_back("-");
          unknown.back().append(e.name, 0, kListedNameChars);
        } else {
          ++unknownMore;
        }
        break;
      case Kind::kOverflow:
        messages.push_back(ReportLinePrefix(e.line) + e.name + " overflow");
        break;
      case Kind::kValue: {
        ParameterDef& p = c.parameterDefs[e.number];
        // valueRead stays set only when the file's value equals the table's; a second line for the
        // same parameter overwrites the first.
        p.valueRead = p.valueRead && e.raw == p.value;
        p.value = e.raw;
        missing[e.number] = false;
        break;
      }
    }
  }

  if (!unknown.empty()) {
    messages.push_back("");
    messages.push_back("Parameters missing in converter software:");
    messages.insert(messages.end(), unknown.begin(), unknown.end());
    if (unknownMore > 0) messages.push_back("and " + std::to_string(unknownMore) + " more");
  }
  bool first = true;
  for (int n = 1; n < Configuration::kParameters; ++n) {
    if (!missing[n]) continue;
    if (first) {
      messages.push_back("");
      messages.push_back("Parameters missing in file:");
      first = false;
    }
    messages.push_back("-" + c.parameterDefs[n].name);
  }
  return messages;
}

std::vector<std::string> FitReport(std::vector<std::string> messages, std::size_t capacity) {
  if (capacity == 0 || messages.size() <= capacity) return messages;
  // One line is kept for the summary: 20 messages at capacity 16 keep 15 and add "... and 5 more
  // messages", giving exactly 16 lines.
  const std::size_t dropped = messages.size() - (capacity - 1);
  messages.resize(capacity - 1);
  messages.push_back("... and " + std::to_string(dropped) + " more messages");
  return messages;
}

void SaveParameterFile(EditorContext& d) {
  std::string name = DefaultParameterFileName(d);
  // Asks again until the selection is cancelled or an overwrite is confirmed; a cancel leaves
  // parameterFileName unchanged.
  do {
    if (!SelectFile(d, name, kParameterFileExtension, 0)) return;
  } while (!ConfirmOverwrite(d, name));
  d.parameterFileName = name;
  // The converter's values are read first so the file holds what the converter has now, not what
  // the table held before.
  ReadAllParameters(d);
  if (d.link.transactionFailed) {
    // The table may hold older values than the converter; they are not saved as its own.
    ShowWarning(d, kTransmissionTimeout, false);
    return;
  }
  WriteFileOrWarn(d, name, ParameterFileText(d.config));
}

bool LoadParameterFile(EditorContext& d) {
  std::string name;
  do {
    if (!SelectFile(d, name, kParameterFileExtension, 0)) return false;
  } while (!d.machine.files.exists(name));
  return CompareWithParameterFile(d, name);
}

bool CompareWithParameterFile(EditorContext& d, const std::string& name) {
  std::string bytes;
  // Reading one byte past the limit tells an oversized file apart from one exactly at
  // kLargestParameterFile.
  if (!ReadFileOrWarn(d, name, kLargestParameterFile + 1, bytes)) return false;
  if (bytes.size() > kLargestParameterFile) {
    WarnFileError(d, "Cannot read", name, "larger than any parameter file");
    return false;
  }
  const std::vector<std::string> lines = SplitTextLines(bytes);
  const std::string version = lines.empty() ? std::string() : lines.front();
  if (version != d.config.configName && !AskYesNo(d, "Version not corresponding! Continue anyway?"))
    return false;
  // The converter's values now, for the differences the user chooses from.
  ReadAllParameters(d);
  if (d.link.transactionFailed) {
    ShowWarning(d, kTransmissionTimeout, false);
    return false;
  }
  // TakeParameterFileLines changes the table it is given, so it runs on a copy. Only its messages
  // are used, and d.config keeps the converter's values for the comparison.
  Configuration loaded = d.config;
  const std::vector<std::string> messages = TakeParameterFileLines(loaded, lines);
  if (!messages.empty()) ShowReport(d, messages);
  // Returns true once the compare screen has run, whether or not anything was written, so the
  // caller reads back and rebuilds.
  CompareAndWrite(d, FileSide(d.config, lines), name);
  return true;
}

}  // namespace durnax

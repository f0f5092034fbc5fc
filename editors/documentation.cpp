/*
 * Produces printable documentation of the converter's parameters. DocumentParameters either asks
 * for a new file, repeating until the user confirms an overwrite or cancels, or, when appending,
 * first reads the software status. Both paths then read every parameter and add either the table
 * or a timeout line. ParameterTableText and ParameterTableLine turn the table into text lines, and
 * SoftwareStatusHead lists the version strings kept in the configuration. Every read updates
 * d.config, and each step checks d.link.transactionFailed before going on.
 */
#include "editors/documentation.h"

#include <vector>

#include "config/file_selection.h"
#include "config/physical_values.h"
#include "editors/editor_context.h"
#include "editors/parameter_file.h"
#include "link/config_upload.h"
#include "link/converter_queries.h"
#include "link/parameter_exchange.h"
#include "platform/pc/dos_files.h"
#include "platform/real6/number_format.h"
#include "ui/conversions.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"

namespace durnax {
namespace {

constexpr std::string_view kDocumentExtension = "DOC";
constexpr std::string_view kTableIndent = "       ";
constexpr std::size_t kStatusRuleLength = 53;
// Points lead from a name to its values up to this column of the name field.
constexpr std::size_t kTablePointsTo = 21;
constexpr int kTableNumberWidth = 3;
constexpr int kTableRawWidth = 6;
constexpr int kTableHexDigits = 4;
constexpr int kTablePhysicalWidth = 6;

std::string ParameterTableLine(const Configuration& c, int n) {
  const ParameterDef& p = c.parameterDefs[n];
  // valueType 1 prints the raw word unsigned. Any other type reads it as a signed 16-bit value, so
  // 0xFFFF prints as 65535 or as -1.
  const bool isUnsigned = ParameterFormat(c, n).valueType == 1;
  const long raw = isUnsigned ? static_cast<long>(p.value)
                              : static_cast<long>(static_cast<std::int16_t>(p.value));
  // Names shorter than kTablePointsTo get dots up to that width, and longer names get none. A
  // 15-character name gets 6 dots.
  const std::size_t points = p.name.size() < kTablePointsTo ? kTablePointsTo - p.name.size() : 0;
  // Each row holds the number, the name with its dots, the decimal value, the hex word followed by
  // "h", and the physical value.
  return std::string(kTableIndent) + IntText(n, kTableNumberWidth) + "  " + p.name + " " +
         std::string(points, '.') + " " + IntText(raw, kTableRawWidth) + "  " +
         LongToHex(p.value, kTableHexDigits) + "h   " +
         FormatReal(ParameterToPhysical(c, n), kTablePhysicalWidth);
}

// The software status section; false when the converter did not answer, with the previous
// software version kept.
bool ReadSoftwareStatus(EditorContext& d, std::string& text) {
  // ReadVersion may change configName. On a failed read the previous name is put back; a name that
  // really changed means another configuration, which is read again before the version checks.
  const std::string before = d.config.configName;
  ReadVersion(d);
  if (d.link.transactionFailed) {
    d.config.configName = before;
    ShowWarning(d, kTransmissionTimeout, false);
    return false;
  }
  if (d.config.configName != before) ReadConfiguration(d);
  CheckToolVersion(d);
  ReadCswVersion(d);
  // The versions come first, then the converter's own info text.
  text += SoftwareStatusHead(d.config);
  text += ReadInfoText(d);
  return true;
}

}  // namespace

std::string ParameterTableText(const Configuration& c, const DosDateTime& date) {
  const std::string indent(kTableIndent);
  std::vector<std::string> lines{
      indent + " converter Parameter Table",
      indent + "Date :    " + std::to_string(date.day) + "." + std::to_string(date.month) + "." +
          std::to_string(date.year),
      indent + "----------------------------  dez    hex    normiert ",
  };
  // Parameter 0 and unnamed entries are left out of the table.
  for (int n = 1; n < Configuration::kParameters; ++n)
    if (!c.parameterDefs[n].name.empty()) lines.push_back(ParameterTableLine(c, n));
  return JoinTextLines(lines);
}

std::string SoftwareStatusHead(const Configuration& c) {
  return JoinTextLines({"", std::string(kStatusRuleLength, '-'), "",
                        "\t\tconverter Software Status", "", "VCSW   : " + c.configName,
                        "CSW    : " + c.cswVersionText, "DURNAX : " + c.toolVersionText});
}

void DocumentParameters(EditorContext& d, bool append) {
  std::string name;
  std::string text;
  if (append) {
    name = d.config.statusDocuFileName;
    // When the converter does not answer, nothing is written, not even the parameter table.
    if (!ReadSoftwareStatus(d, text)) return;
  } else {
    name = d.config.docuFileName;
    do {
      // Cancelling the selection leaves docuFileName as it was. The name is stored only after the
      // overwrite is confirmed.
      if (!SelectFile(d, name, kDocumentExtension, 0)) return;
    } while (!ConfirmOverwrite(d, name));
    d.config.docuFileName = name;
  }
  // A failed read here does not abort: the timeout line takes the table's place, and the file is
  // still written.
  ReadAllParameters(d);
  if (d.link.transactionFailed) {
    text += JoinTextLines({std::string(kTransmissionTimeout)});
    ShowWarning(d, kTransmissionTimeout, false);
  } else {
    text += ParameterTableText(d.config, d.machine.dateTime());
  }
  // The appended section goes in one write, so the earlier documentation is never touched;
  // a new file replaces an old one only once it is complete.
  if (!append) {
    WriteFileOrWarn(d, name, text);
    return;
  }
  std::string error;
  // Only an append failure is warned about here; a new file's failure is reported by
  // WriteFileOrWarn.
  if (!d.machine.files.append(name, text, &error)) WarnFileError(d, "Cannot write", name, error);
}

}  // namespace durnax

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"

namespace durnax {

struct EditorContext;

// Parameter files: a text a technician may read and edit, one line per parameter with its
// number, physical value and name. Loading matches by name, so a file stays valid when the
// converter's software renumbers its parameters.

inline constexpr std::string_view kParameterFileExtension = "PAR";
inline constexpr std::string_view kParameterFileHeading = " ID   Value    Name";
// What the parameter files and the documentation say when the converter does not answer.
// Far more than a file of 600 parameters takes; a larger file is no parameter file.
inline constexpr std::size_t kLargestParameterFile = 1 << 20;
inline constexpr std::string_view kTransmissionTimeout = "Transmission Timeout - operation aborted";

// F2 of the parameter editor: the converter's current values into a file the user chooses.
// Nothing is written when the converter does not answer.
void SaveParameterFile(EditorContext& d);
// F3 of the parameter editor: a file the user chooses, its problems shown in a box, then
// the compare screen between the converter's values and the file's, from which the user
// writes what differs (one key writes everything). True when the file was read, so that
// the caller reads the parameters back and shows them.
bool LoadParameterFile(EditorContext& d);
// The same for a file already chosen: read, its version checked with the user, its problems
// shown, then the compare screen. False when it went no further than the checks.
bool CompareWithParameterFile(EditorContext& d, const std::string& name);

// The whole file for the table as it stands, lines ended by CR LF.
std::string ParameterFileText(const Configuration& c);

// Takes the values of a file's lines (the whole file, from its first line) into
// parameterDefs and returns the messages of the load report, in order: the lines that could
// not be taken, the names the converter does not have, the parameters the file does not
// name. Empty when everything matched.
std::vector<std::string> TakeParameterFileLines(Configuration& c,
                                                const std::vector<std::string>& lines);

// One value line of a parameter file, read against the table.
struct ParameterFileEntry {
  enum class Kind { kValue, kSyntaxError, kNameMissing, kUnknownName, kOverflow };
  Kind kind = Kind::kValue;
  std::size_t line = 0;  // from 0
  std::string name;
  int number = 0;         // kValue and kOverflow: the parameter of that name
  std::uint16_t raw = 0;  // kValue: the converter value of the file's physical value
  std::string valueText;  // the value as the file writes it
};
// The value lines of a whole file (from its first line, the version), in order; blank
// lines are left out.
std::vector<ParameterFileEntry> ReadParameterFileEntries(const Configuration& c,
                                                         const std::vector<std::string>& lines);

// Parameter n's value `raw` as a parameter file writes it: the physical value with three
// decimals, or as many more as it takes to load back to the same raw value.
std::string ParameterFileValueText(const Configuration& c, int n, std::uint16_t raw);

// The report as it fits lineBuffer: at most `capacity` lines, the last of them counting the
// messages that did not fit.
std::vector<std::string> FitReport(std::vector<std::string> messages, std::size_t capacity);

}  // namespace durnax

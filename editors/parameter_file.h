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
inline constexpr std::string_view kTransmissionTimeout = "Transmission Timeout - operation aborted";

// F2 of the parameter editor: the converter's current values into a file the user chooses.
// Nothing is written when the converter does not answer.
void SaveParameterFile(EditorContext& d);
// F3 of the parameter editor: a file the user chooses into parameterDefs, its problems
// shown in a box, then every parameter the user level may write sent with read-back, up to
// the first one the converter does not take. True when the file was read, so that the
// caller reads the parameters back and shows them.
bool LoadParameterFile(EditorContext& d);

// The whole file for the table as it stands, lines ended by CR LF.
std::string ParameterFileText(const Configuration& c);

// Takes the values of a file's lines (the whole file, from its first line) into
// parameterDefs and returns the messages of the load report, in order: the lines that could
// not be taken, the names the converter does not have, the parameters the file does not
// name. Empty when everything matched.
std::vector<std::string> TakeParameterFileLines(Configuration& c,
                                                const std::vector<std::string>& lines);

// The report as it fits lineBuffer: at most `capacity` lines, the last of them counting the
// messages that did not fit.
std::vector<std::string> FitReport(std::vector<std::string> messages, std::size_t capacity);

}  // namespace durnax

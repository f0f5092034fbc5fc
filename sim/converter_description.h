#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace durnax::sim {

// How raw counts of a variable or parameter relate to physical units: physical =
// (raw - offset) x factor; valueType 0 signed, 1 unsigned, others not a number.
struct SimFormat {
  double factor = 1.0;
  double offset = 0.0;
  int valueType = 0;
  std::string unit;
};

struct SimVariable {
  int number = 0;
  std::string name;
  int format = 0;
  int access = 2;
  // The drive signal the value follows, scaled: physical = signal x scale + shift.
  std::string signal = "const";
  double scale = 1.0;
  double shift = 0.0;
};

struct SimParameter {
  int number = 0;
  std::string name;
  int format = 1;
  int access = 2;
  // Range and default in raw counts, read as signed or unsigned by the format.
  long minRaw = -32768;
  long maxRaw = 65535;
  long defaultRaw = 0;
};

// Everything the simulated converter says about itself. The definition texts are kept
// exactly as the data files hold them, minus line ends and comment lines, and are sent so.
struct ConverterDescription {
  std::string formatText, parameterText, variableText, errorText;
  std::array<SimFormat, 81> formats{};
  std::map<int, SimVariable> variables;    // by number 1..223
  std::map<int, SimParameter> parameters;  // by number 1..600
  std::map<int, std::string> errors;       // by number
  std::string softwareVersion = "VCSW 3.17";
  std::string cswVersion = "CSW 1.42";
  std::string toolVersion = "DURNAX V2.05";
  std::string infoText;
};

// Reads the description from a directory holding formats.def, parameters.def,
// variables.def, errors.def, limits.txt, signals.txt and converter.txt. False with a reason
// when a file is missing or malformed.
bool LoadConverterDescription(const std::filesystem::path& dir, ConverterDescription& out,
                              std::string& error);

// Where the shipped description lives.
std::filesystem::path DefaultDescriptionDirectory();

// A definition file's text as it goes on the link: line ends and lines starting with ";"
// removed, everything else as it stands.
std::string DefinitionPayload(const std::string& fileText);

// The fields of a definition text: (marker, field text) in order, blanks dropped except in
// names ("@") and units ("^"), empty fields skipped.
std::vector<std::pair<char, std::string>> DefinitionFields(const std::string& payload);

// Raw counts for a physical value in a format (rounded, clamped to the 16-bit range of the
// value type), and back.
std::uint16_t PhysicalToRaw(const SimFormat& format, double physical);
double RawToPhysical(const SimFormat& format, std::uint16_t raw);

}  // namespace durnax::sim

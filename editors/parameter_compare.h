#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/configuration.h"

namespace durnax {

// One side of a comparison of parameter values: the value each parameter has there, for
// the parameters that side names. A value the side gives but the parameter's format cannot
// hold is kept as out of range, so that it shows in the comparison and is never written.
struct ParameterSide {
  std::string version;  // the software version the side belongs to
  std::array<bool, Configuration::kParameters> given{};
  std::array<bool, Configuration::kParameters> outOfRange{};
  std::array<std::uint16_t, Configuration::kParameters> raw{};
  std::array<std::string, Configuration::kParameters> outOfRangeText{};  // as the side wrote it
};

// The values in the table (what the converter sent last), for every named parameter.
ParameterSide TableSide(const Configuration& c);
// The values of a parameter file's lines (the whole file, from its version line) for the
// parameters of the table it names. Lines the table cannot take are left out; the load
// report of the same lines says why.
ParameterSide FileSide(const Configuration& c, const std::vector<std::string>& lines);

// A parameter whose value differs between two sides, both of which give it.
struct ParameterDifference {
  int number = 0;
  std::uint16_t from = 0;      // the first side's value, the one a write replaces
  std::uint16_t to = 0;        // the second side's, the one a write sends
  bool outOfRange = false;     // the second side's value lies outside the format
  bool notWritable = false;    // the user level may not change the parameter
  std::string outOfRangeText;  // the second side's value as it stands there, when out of range
};
// In parameter order.
std::vector<ParameterDifference> CompareParameters(const Configuration& c,
                                                   const ParameterSide& from,
                                                   const ParameterSide& to);

// A value as the comparison shows it: the physical value as a parameter file writes it,
// without the leading blanks, and the format's unit.
std::string ComparedValueText(const Configuration& c, int number, std::uint16_t raw);
// The marks of a difference: "out of range", "not writable", both or neither.
std::string DifferenceMarks(const ParameterDifference& diff);

}  // namespace durnax

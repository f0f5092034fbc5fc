#pragma once
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace durnax {

// The four table files of a configuration are plain runs of fixed-size records, no header,
// no trailer; the ".DAT" file is one line of text without a line end. These functions turn
// the tables into file contents and back, without touching any file.

constexpr int kVariableFileRecords = 223;   // variableDefs 1..223
constexpr int kParameterFileRecords = 600;  // parameterDefs 1..600
constexpr int kFormatFileRecords = 81;      // formatDefs 0..80
constexpr int kErrorFileRecords = 256;      // errorTexts 0..255
constexpr int kErrorRecordBytes = 17;       // a length byte and 16 characters
constexpr int kConfigNameChars = 24;

// The largest file of each kind: all the records of its table. A loader reads no more.
constexpr std::size_t kVariableFileBytes = kVariableFileRecords * VariableDef::kBytes;
constexpr std::size_t kParameterFileBytes = kParameterFileRecords * ParameterDef::kBytes;
constexpr std::size_t kFormatFileBytes = kFormatFileRecords * FormatDef::kBytes;
constexpr std::size_t kErrorFileBytes = kErrorFileRecords * kErrorRecordBytes;
// The configuration name is the first line, at most 24 characters: those bytes hold it.
constexpr std::size_t kConfigNameFileBytes = kConfigNameChars;

std::string VariableFileBytes(const Configuration& c);
std::string ParameterFileBytes(const Configuration& c);
std::string FormatFileBytes(const Configuration& c);
std::string ErrorFileBytes(const Configuration& c);
std::string ConfigNameFileBytes(const Configuration& c);

// How many instruments of the display screen's grid the flags read so far already take.
struct InstrumentCounts {
  int bars = 0;   // instrA
  int boxes = 0;  // instrD and instrB
};

// Clears the instrument flags of `v` that no longer fit the grid beside those counted,
// and counts those that stay: first the bar, then the value box, then the bits box.
void LimitInstrumentFlags(VariableDef& v, InstrumentCounts& counts);

// Readers. Each takes the whole records the contents hold, up to the table's size; records
// beyond the table are not read, a trailing part of a record is ignored and entries beyond
// the file keep their contents. Variables: flags limited to the grid in order of number,
// then the variables sorted. Error texts: `errorCodeVariable` taken from text 0 and the "ERR_CODE"
// variable. Configuration name: the first line, at most 24 characters.
void ReadVariableFile(Configuration& c, std::string_view bytes);
void ReadParameterFile(Configuration& c, std::string_view bytes);
void ReadFormatFile(Configuration& c, std::string_view bytes);
void ReadErrorFile(Configuration& c, std::string_view bytes);
void ReadConfigNameFile(Configuration& c, std::string_view bytes);

}  // namespace durnax

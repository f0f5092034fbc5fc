#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/spare_table.h"
#include "platform/real6/real6.h"

namespace durnax {

// Texts of the program are byte strings in code page 437. A text field of up to N
// characters is stored in files as a length byte and N character bytes.

struct VariableDef {
  static constexpr int kBytes = 42;
  std::string name;              // up to 16 characters; empty = no variable here
  std::uint8_t formatIndex = 0;  // 0..80
  std::uint8_t accessLevel = 0;  // customers see only variables with a non-zero level
  std::uint8_t instrA = 0, instrD = 0, instrB = 0;
  std::uint8_t sendFast = 0;
  Real6 scaleMin;
  Real6 scaleMax = Real6::FromDouble(400.0);
  Real6 scaleStep = Real6::FromDouble(100.0);
};

struct ParameterDef {
  static constexpr int kBytes = 21;
  std::uint16_t value = 0;  // raw value as last received from the converter
  std::string name;         // up to 16 characters; empty = no parameter here
  std::uint8_t formatIndex = 1;
  std::uint8_t accessLevel = 0;  // may be changed while accessLevel >= userLevel
  // The value came from the converter, not from a file or the empty table. Not stored.
  bool valueRead = false;
};

struct FormatDef {
  static constexpr int kBytes = 37;
  Real6 factor = Real6::FromDouble(1.0);
  Real6 offset;
  Real6 defaultScaleMax = Real6::FromDouble(400.0);
  Real6 defaultStep = Real6::FromDouble(100.0);
  std::int16_t valueType = 0;  // 0 signed, 1 unsigned, other: not a number
  std::int16_t decimals = 1;
  std::string unit;  // up to 8 characters
};

// Record layouts of the configuration files, byte for byte.
std::array<std::uint8_t, VariableDef::kBytes> EncodeVariableDef(const VariableDef& v);
VariableDef DecodeVariableDef(const std::uint8_t* p);
std::array<std::uint8_t, ParameterDef::kBytes> EncodeParameterDef(const ParameterDef& p);
ParameterDef DecodeParameterDef(const std::uint8_t* p);
std::array<std::uint8_t, FormatDef::kBytes> EncodeFormatDef(const FormatDef& f);
FormatDef DecodeFormatDef(const std::uint8_t* p);

struct StatusIndicator {
  std::uint8_t mode = 1;
  std::uint8_t column = 55;
  std::uint8_t row = 25;
};

struct InstrumentScale {
  Real6 unitsPerCount;
  Real6 zeroCount;
};

// The converter's self-description, the live value tables, the reply buffer, the names
// and the global state that every screen reads. There is exactly one set of tables.
struct Configuration {
  static constexpr int kVariables = 224;   // 0..223, 0 is a spare record
  static constexpr int kParameters = 601;  // 0..600
  static constexpr int kFormats = 81;      // 0..80
  static constexpr int kReceiveBufferBytes = 6001;

  static constexpr int kSpareFormat = kFormats - 1;

  // Every table a number from outside selects an entry of: a number outside it means the
  // spare entry (variables and parameters 0, formats 80, error and value tables 0).
  SpareTable<VariableDef, kVariables, 0> variableDefs{};
  SpareTable<ParameterDef, kParameters, 0> parameterDefs{};
  SpareTable<FormatDef, kFormats, kSpareFormat> formatDefs{};
  SpareTable<std::string, 256, 0> errorTexts{};
  SpareTable<std::int16_t, 256, 0> variableValues{};
  // Per value: a frame brought it since the variable table was last set up; the 0 of a
  // value never received is no measurement.
  SpareTable<bool, 256, 0> valueReceived{};
  SpareTable<std::int16_t, 256, 0> shownValues{};
  SpareTable<InstrumentScale, kVariables, 0> instrumentScale{};
  std::vector<std::uint8_t> variableOrder;  // SortVariables: the count is its size
  SpareTable<std::uint8_t, 256, 0> errorCounters{};
  std::array<std::uint8_t, 15> errorSequence{};
  std::array<std::int32_t, 7> statisticCounters{};

  // The link's reply buffer, 6001 bytes on the heap.
  std::vector<std::uint8_t> receiveBuffer;

  std::string projectName = "DEFAULT";
  std::string configName = "NoConfig";
  // The last upload from the converter stopped before all its steps succeeded: the tables
  // may not belong to configName, so the next re-synchronisation reads them again.
  bool configIncomplete = false;
  // The converter answers but its configuration could not be read whole: the
  // re-synchronisation tries again at the clock tick configRetryDue, after a pause of
  // configRetryPause ticks that doubles with every failure (0: no retry waiting).
  std::uint32_t configRetryPause = 0;
  std::uint32_t configRetryDue = 0;
  // Counts the uploads and file loads of the tables, so that a screen drawn from them can
  // tell that they were replaced under it.
  std::uint32_t tableLoads = 0;
  // Counts the reads of all parameter values, for the lists that show them.
  std::uint32_t parameterReads = 0;
  std::string traceFileName = "TRACE";
  std::string docuFileName;
  std::string toolVersionText;
  std::string cswVersionText;
  // The file that receives the appended converter documentation (settings file "DOCUFILE").
  std::string statusDocuFileName = "DOCU7QX4.TXT";
  // The host file that holds the access key (settings file "ACCESSKEYFILE"); empty: none.
  std::string accessKeyFile;

  StatusIndicator statusIndicator;
  std::array<StatusIndicator, 8> statusIndicatorStack{};
  int statusIndicatorDepth = 0;

  std::uint8_t userLevel = 0;
  std::uint8_t transmissionState = 2;
  bool linkSilent = true;
  bool resyncPending = true;
  bool sendFastMode = false;
  bool CaptureFlag = true;
  std::int16_t errorCodeVariable = 0;
};

// Start-up defaults: every table to its template, the names and state to their defaults,
// the status indicator (1, 55, 25) with an empty stack, error texts "1".."255" and "" for 0,
// the instrument scales computed and the reply buffer allocated.
void InitConfiguration(Configuration& c);
void ResetVariableDefs(Configuration& c);
void ResetParameterDefs(Configuration& c);
void ResetFormatDefs(Configuration& c);
void SortVariables(Configuration& c);
void ComputeInstrumentScale(Configuration& c);
void PushStatusIndicator(Configuration& c, std::uint8_t mode, std::uint8_t column,
                         std::uint8_t row);
void PopStatusIndicator(Configuration& c);
// The title line's "Project: <DEFAULT>    SW: <NoConfig>"; a version whose configuration
// was not completely read carries a mark ("SW: <V12.34?>").
std::string HeaderText(const Configuration& c);

// The user takes a configuration of their own (from the project's files): a read of the
// converter's that is waiting for its next attempt is not made.
void StopConfigRetry(Configuration& c);

// The format of variable v; a number outside a table means its spare entry (variable 0,
// format 80).
const FormatDef& VariableFormat(const Configuration& c, int v);
// Whether variable v is in the table and has a name: a variable this converter has.
bool VariableNamed(const Configuration& c, int v);
// Whether the user level may see variable v at all: a named variable, and at the customer
// level one whose access level is not 0.
bool VariableVisible(const Configuration& c, int v);

}  // namespace durnax

#pragma once
#include <cstdint>

namespace durnax::command {

// What the tool sends the converter. Command strings are 0x1B, a code and up to seven
// argument bytes; a long reply starts with the header of the command's code.
constexpr std::uint8_t kEscape = 0x1B;

constexpr std::uint8_t kWake = 0xA5;
constexpr std::uint8_t kReadMemory = 0xE0;  // A0, A1, A2, N
constexpr std::uint8_t kErrorSequence = 0xE1;
constexpr std::uint8_t kQuery = 0xE2;     // sub-command below
constexpr std::uint8_t kFastList = 0xE4;  // slot, variable / 0xFF, off-on
constexpr std::uint8_t kProgramEeprom = 0xE5;
constexpr std::uint8_t kClearErrors = 0xE6;
constexpr std::uint8_t kEepromStatus = 0xE8;
constexpr std::uint8_t kTrace = 0xE9;          // sub-command below
constexpr std::uint8_t kTraceSetting = 0xEA;   // n, value low, value high
constexpr std::uint8_t kReadEeprom = 0xEB;     // block
constexpr std::uint8_t kDefaults = 0xED;       // kDefaultsKey
constexpr std::uint8_t kStatistics = 0xEE;     // kClearStatistic / kControllerLoad
constexpr std::uint8_t kReadParameter = 0xFC;  // number low, high
constexpr std::uint8_t kReadAllParameters = 0xFD;
constexpr std::uint8_t kWriteParameter = 0xFE;  // number low, high, value low, high

// Sub-commands of kQuery; the reply's byte 0 repeats them.
constexpr std::uint8_t kVariableDefinitions = 0x01;
constexpr std::uint8_t kVersion = 0x02;
constexpr std::uint8_t kErrorDefinitions = 0x03;
constexpr std::uint8_t kCswVersion = 0x04;
constexpr std::uint8_t kToolVersion = 0x06;
constexpr std::uint8_t kFormatDefinitions = 0x07;
constexpr std::uint8_t kStatistic = 0x08;
constexpr std::uint8_t kParameterDefinitions = 0x09;

// Sub-commands of kTrace: 0x01..0x07 read a fast-trace setting.
constexpr std::uint8_t kTraceFirstSetting = 0x01;
constexpr std::uint8_t kTraceLastSetting = 0x07;
constexpr std::uint8_t kTraceRunState = 0x08;
constexpr std::uint8_t kTraceData = 0x09;
constexpr std::uint8_t kTracePrepareRead = 0x0A;
constexpr std::uint8_t kTracePrepareWrite = 0x0B;
constexpr std::uint8_t kTraceStart = 0x0C;
constexpr std::uint8_t kTraceStop = 0x0D;

// Arguments of kFastList, kDefaults and kStatistics.
constexpr std::uint8_t kFastListControl = 0xFF;
constexpr std::uint8_t kFastListOff = 0x00;
constexpr std::uint8_t kFastListOn = 0x01;
constexpr std::uint8_t kDefaultsKey = 0x12;
constexpr std::uint8_t kClearStatistic = 0x01;
constexpr std::uint8_t kControllerLoad = 0x02;

// Status frame answers to kEepromStatus (the low byte of the status frame's value).
constexpr std::uint8_t kEepromWritable = 0xAA;
constexpr std::uint8_t kIgnitionOff = 0x50;

}  // namespace durnax::command

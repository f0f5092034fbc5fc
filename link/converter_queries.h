#pragma once
#include <cstdint>
#include <string>

namespace durnax {

struct LinkContext;

// The converter's answers about itself and its records.

// Asks for the software version up to four times; true when the link FAILED (the last
// exchange got no reply). Replies that arrive but do not look like a version still count
// as a working link.
bool TestCommunication(LinkContext& d);
// configName := the converter's software version (empty when it did not answer).
void ReadVersion(LinkContext& d);
// toolVersionText := the tool version the converter expects; true when it names
// "DURNAX V" 2.0 or later. An older version is refused with a warning.
bool CheckToolVersion(LinkContext& d);
// cswVersionText := the CSW version (empty when it did not answer).
void ReadCswVersion(LinkContext& d);
// statisticCounters from the converter; unchanged when it did not answer.
void ReadStatistic(LinkContext& d);
// The run state of the converter's trace recorder (1 = stopped); false when no valid
// answer came.
bool ReadRunState(LinkContext& d, int& state);
// errorCounters, 15 per EEPROM block; an unreadable EEPROM gives "E\xFDPROM Error".
void ReadErrorCounters(LinkContext& d);
// errorSequence: the last 15 errors, oldest first.
void ReadErrorSequence(LinkContext& d);
// The EEPROM status the converter reports in its status frame 100 ms after the question:
// command::kEepromWritable, command::kIgnitionOff, or anything else (0 when no status came).
std::uint8_t ReadEepromStatus(LinkContext& d);

// The information text the converter keeps from address 0x01FF00 on, block by block up to
// the end byte 0xFF. It ends with the block that holds the end byte, after a failed or empty
// read, or after kMaxInfoBlocks blocks: a converter that never sends the end byte cannot
// hold its reader. Whatever arrived before the end stays in the text.
std::string ReadInfoText(LinkContext& d);
constexpr int kMaxInfoBlocks = 64;

// The version number in a tool version text: its digits and points read as one number
// ("DURNAX V2.05" gives 2.05); 0 when they do not form a number.
double ToolVersionNumber(const std::string& text);

}  // namespace durnax

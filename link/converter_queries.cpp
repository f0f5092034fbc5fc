/*
 * Queries the converter about itself and its records: each function builds a command with
 * SetCommand, exchanges it with Transact, TransactChecked or SendOnly, then reads the reply bytes
 * through Reply. Results land in fields of d.config, and d.link.transactionFailed tells callers
 * afterwards whether the exchange failed. Where a query expects an echo, reply byte 0 is compared
 * with the query code before any text is taken. Texts come from bytes 1..receiveLength.
 * ReadInfoText instead pages through memory blocks until it meets an end byte.
 */
#include "link/converter_queries.h"

#include <algorithm>
#include <string>

#include "link/link_context.h"
#include "link/transactions.h"
#include "platform/bytes/little_endian.h"
#include "platform/real6/decimal_text.h"
#include "protocol/commands.h"
#include "protocol/frame_headers.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::size_t kConfigNameLength = 24;
constexpr std::size_t kToolVersionLength = 16;
constexpr std::size_t kCswVersionLength = 40;
constexpr std::size_t kVersionDigits = 24;
constexpr double kLowestToolVersion = 2.0;
constexpr std::uint8_t kFirstCounterBlock = 101;  // 'e'
constexpr std::uint8_t kLastCounterBlock = 118;   // 'v'
constexpr int kBlockBytes = 16;
constexpr int kCountersPerBlock = 15;
constexpr int kEepromStatusPauseMs = 100;
constexpr std::uint8_t kInfoTextEnd = 0xFF;
constexpr int kMaxInfoBlockBytes = 256;

// Bounds-checked read of the receive buffer: an index outside it reads as 0, so a short or missing
// reply gives zeros instead of reading past the buffer.
std::uint8_t Reply(const LinkContext& d, int i) {
  const auto& b = d.config.receiveBuffer;
  return i >= 0 && i < static_cast<int>(b.size()) ? b[i] : 0;
}

// The printable reply bytes 1..receiveLength, at most `limit` of them.
std::string PrintableReply(const LinkContext& d, std::size_t limit) {
  std::string text;
  for (int i = 1; i <= d.link.receiveLength; ++i) {
    const std::uint8_t b = Reply(d, i);
    // Control bytes (0..31) are dropped; once `limit` characters are kept, later bytes are still
    // walked but not added.
    if (b > 31 && text.size() < limit) text.push_back(static_cast<char>(b));
  }
  return text;
}

// Block 0 holds 255 bytes from 0x01FF00, block n 256 bytes from 0x020000 + 256 n.
void SetInfoBlockCommand(LinkContext& d, int block) {
  // The block number is sent as one byte, which kMaxInfoBlocks (64) keeps in range.
  if (block == 0) {
    SetCommand(d, command::kReadMemory, {0x00, 0xFF, 0x01, 0xFE});
  } else {
    SetCommand(d, command::kReadMemory, {0x00, static_cast<std::uint8_t>(block), 0x02, 0xFF});
  }
}

}  // namespace

bool TestCommunication(LinkContext& d) {
  SetCommand(d, command::kQuery, {command::kVersion});
  // At most four exchanges. A failed transaction stops the retries at once. A reply of the wrong
  // length, code or checksum is tried again, for example a 3-byte reply.
  for (int attempt = 0; attempt < 4; ++attempt) {
    Transact(d, true, "Test Communication");
    if (d.link.transactionFailed) break;
    const int length = d.link.receiveLength;
    // A valid version reply has 4 to 23 bytes, starts with the version code and passes the
    // checksum.
    if (length >= 4 && length <= 23 && Reply(d, 0) == command::kVersion && ReplyChecksumOk(d))
      break;
  }
  return d.link.transactionFailed;
}

void ReadVersion(LinkContext& d) {
  // Cleared first, so any early return leaves the name empty.
  d.config.configName.clear();
  SetCommand(d, command::kQuery, {command::kVersion});
  TransactChecked(d, true, "Version", command::kVersion);
  if (d.link.transactionFailed) return;
  // A trailing zero byte is taken off the count so it does not end up in the name.
  if (Reply(d, d.link.receiveLength) == 0) --d.link.receiveLength;
  if (Reply(d, 0) != command::kVersion) return;
  // Unlike PrintableReply, control bytes are kept here; at most 24 characters.
  for (int i = 1; i <= d.link.receiveLength && d.config.configName.size() < kConfigNameLength; ++i)
    d.config.configName.push_back(static_cast<char>(Reply(d, i)));
}

double ToolVersionNumber(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (((c >= '0' && c <= '9') || c == '.') && digits.size() < kVersionDigits) digits.push_back(c);
  Real6 v;
  return ParseDecimalReal(digits, v) ? v.toDouble() : 0.0;
}

bool CheckToolVersion(LinkContext& d) {
  std::string& text = d.config.toolVersionText;
  text.clear();
  // Starts at 1.0, so no reply or a text without "DURNAX V" gives false without a warning. A
  // "DURNAX V" text whose digits do not parse gives 0 and does warn.
  double version = 1.0;
  SetCommand(d, command::kQuery, {command::kToolVersion});
  TransactChecked(d, true, "Version DURNAX", command::kToolVersion);
  if (!d.link.transactionFailed && Reply(d, 0) == command::kToolVersion)
    text = PrintableReply(d, kToolVersionLength);
  if (text.find("DURNAX V") != std::string::npos) {
    version = ToolVersionNumber(text);
    if (version < kLowestToolVersion)
      ShowWarning(d, "You use an incompatible DURNAX version", true);
  }
  return version >= kLowestToolVersion;
}

void ReadCswVersion(LinkContext& d) {
  d.config.cswVersionText.clear();
  SetCommand(d, command::kQuery, {command::kCswVersion});
  TransactChecked(d, true, "Version_CSW", command::kCswVersion);
  if (!d.link.transactionFailed && Reply(d, 0) == command::kCswVersion)
    d.config.cswVersionText = PrintableReply(d, kCswVersionLength);
}

void ReadStatistic(LinkContext& d) {
  SetCommand(d, command::kQuery, {command::kStatistic});
  TransactChecked(d, false, "");
  if (d.link.transactionFailed) return;
  // Seven 32-bit counters at reply bytes 1, 5, 9, … 25, each read by GetI32.
  for (int i = 0; i < 7; ++i)
    d.config.statisticCounters[i] = GetI32(d.config.receiveBuffer.data() + 1 + 4 * i);
}

bool ReadRunState(LinkContext& d, int& state) {
  // A stale reply in the buffer must not pass for an answer.
  d.config.receiveBuffer[0] = 13;
  SetCommand(d, command::kTrace, {command::kTraceRunState});
  Transact(d, false, "");
  // A wrong checksum or a first byte other than the run-state code counts as no answer, and
  // `state` is left untouched.
  if (d.link.transactionFailed || !ReplyChecksumOk(d) || Reply(d, 0) != command::kTraceRunState)
    return false;
  state = Reply(d, 1);
  return true;
}

void ReadErrorCounters(LinkContext& d) {
  d.config.errorCounters.fill(0);
  OpenMessageBox(d, 40, 15, "   ErrorBuffer    ", "Receive Data", "");
  // Blocks 101..118, 18 in all. Byte k of a block goes to counter (block − 101) × 15 + k. For
  // block 118 that runs from 255 to 270, and the e < 256 guard keeps only counter 255.
  for (int block = kFirstCounterBlock; block <= kLastCounterBlock; ++block) {
    SetCommand(d, command::kReadEeprom, {static_cast<std::uint8_t>(block)});
    TransactChecked(d, false, "");
    bool unreadable = true;
    // A block of sixteen 'Z' bytes marks the EEPROM as unreadable.
    for (int k = 0; k < kBlockBytes; ++k) unreadable = unreadable && Reply(d, k) == 'Z';
    if (d.link.transactionFailed || unreadable) {
      // An unreadable EEPROM is a failed reading: its caller shows no counters.
      d.link.transactionFailed = true;
      // No reply gives the no-data warning; an all-'Z' block gives the EEPROM warning. Either way
      // the remaining blocks are skipped, and counters already read stay.
      if (!unreadable)
        NoDataWarning(d);
      else
        ShowWarning(d, "E\xFDPROM Error", true);
      break;
    }
    for (int k = 0; k < kBlockBytes; ++k) {
      const int e = (block - kFirstCounterBlock) * kCountersPerBlock + k;
      if (e < 256) d.config.errorCounters[e] = Reply(d, k);
    }
  }
  // Runs on both the normal path and after the break, so the message box is always closed.
  CloseWindow(d);
}

void ReadErrorSequence(LinkContext& d) {
  SetCommand(d, command::kErrorSequence);
  TransactChecked(d, true, "ErrorBuffer");
  if (d.link.transactionFailed) {
    NoDataWarning(d);
    return;
  }
  // Byte 15 names the oldest entry of the ring 0..14; a position outside it is taken
  // modulo the ring rather than read from beyond the reply.
  int p = Reply(d, 15) % 15;
  // If byte 15 is 4, entries 4..14 are copied first, then 0..3.
  for (int i = 0; i < 15; ++i) {
    d.config.errorSequence[i] = Reply(d, p);
    p = p == 14 ? 0 : p + 1;
  }
}

std::uint8_t ReadEepromStatus(LinkContext& d) {
  // A status that does not come must not pass for one that came earlier.
  d.config.variableValues[header::kStatus] = 0;
  SetCommand(d, command::kEepromStatus);
  // No reply is awaited. The result is whatever status value has reached variableValues by the end
  // of the 100 ms pause.
  SendOnly(d);
  d.screen.delay(kEepromStatusPauseMs);
  // Only the low byte of the stored status is returned.
  return static_cast<std::uint8_t>(d.config.variableValues[header::kStatus] & 0xFF);
}

std::string ReadInfoText(LinkContext& d) {
  std::string text;
  for (int block = 0; block < kMaxInfoBlocks; ++block) {
    SetInfoBlockCommand(d, block);
    Transact(d, false, "");
    if (d.link.transactionFailed) break;
    // The reply's bytes before its checksum.
    const int received = std::min<int>(d.link.receiveLength, kMaxInfoBlockBytes);
    if (received <= 0) break;
    const auto first = d.config.receiveBuffer.begin();
    // The text stops at the first 0xFF. If 0xFF sits at byte 10, bytes 0..9 are appended and the
    // loop ends.
    const auto end = std::find(first, first + received, kInfoTextEnd);
    text.append(first, end);
    if (end != first + received) break;
  }
  return text;
}

}  // namespace durnax

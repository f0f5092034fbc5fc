/*
 * A memory dump screen that reads the converter's RAM or EEPROM over the link and shows each byte
 * as hexadecimal digits and as a character. MemoryDump runs the key loop. Typed entries pass
 * through EnterDumpRange to the RAM or EEPROM parser, which stores the start in MemoryDumpState
 * and dumps at once. DumpRam and DumpEeprom leave that state behind the shown bytes, so a later
 * 'N' continues from there; refresh mode instead rewinds RAM to dumpStart after each read.
 * DumpToFile copies back whatever the video memory holds.
 */
#include "views/memory_dump.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "link/transactions.h"
#include "protocol/commands.h"
#include "ui/conversions.h"
#include "ui/file_checks.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "views/view_context.h"

namespace durnax {
namespace {

constexpr std::string_view kDumpTitle = "Convertor Memory Dump";
constexpr std::string_view kDumpKeyBar =
    " ~A~ddress  ~T~oggle_refresh  ~E~EPROM_blocks  ~N~ext  ~F~ileDump  ";
constexpr std::string_view kHeading =
    "Addr    0  1  2  3  4  5  6  7- 8  9  A  B  C  D  E  F     characters";
constexpr std::string_view kDumpFile = "DURDUMP.TXT";

constexpr int kHeadingRow = 4;
constexpr int kFirstDumpRow = 6;
constexpr int kLastEepromRow = 21;
constexpr int kAddressColumn = 4;
constexpr int kHexColumn = 12;
constexpr int kCharColumn = 61;
constexpr std::uint8_t kCharAttribute = 0x3F;
constexpr int kModeColumn = 70;
constexpr int kModeRow = 24;

// The cells ClearDumpArea blanks.
constexpr int kAreaLeft = 3, kAreaRight = 78, kAreaTop = 5, kAreaBottom = 22;
// The rows a file record holds, columns 2 to 78 of each.
constexpr int kFileFirstRow = 3, kFileLastRow = 22;
constexpr int kFileLeft = 2, kFileRight = 78;

constexpr int kBytesPerRow = 16;
constexpr int kMaxRamBytes = 256;
constexpr std::uint16_t kLastEepromStart = 0x70;
constexpr std::uint32_t kMaxEepromEntry = 0x400;
constexpr int kEntryWidth = 10;

void ShowAddress(ViewContext& d, int row, std::uint32_t address) {
  d.screen.textColor(colour::kWhite);
  d.screen.textBackground(colour::kCyan);
  WriteAt(d, kAddressColumn, row, LongToHex(address, 6));
}

// Byte i of a row: two hexadecimal digits with the separator behind them, and the byte as
// it stands in the character columns, whatever glyph its code has.
void ShowByte(ViewContext& d, int row, int i, std::uint8_t value) {
  d.screen.textColor(colour::kBlack);
  d.screen.textBackground(colour::kCyan);
  // The separator after byte 7 is "-", matching the "7-" in the heading.
  WriteAt(d, kHexColumn + 3 * i, row, ByteToHex(value) + (i == 7 ? "-" : " "));
  PokeText(d, kCharColumn + i, row, std::string(1, static_cast<char>(value)));
  SetRowAttributes(d, row, kCharColumn + i, 1, kCharAttribute);
}

void DrawDumpScreen(ViewContext& d) {
  DrawBackground(d);
  FillRow(d, TextVideo::kRows, colour::kBlue);
  OpenWindow(d, 1, 2, 79, 25, colour::kWhite, colour::kCyan, true, kDumpTitle, kDumpKeyBar,
             kSingleFrame);
  d.screen.textColor(colour::kWhite);
  d.screen.textBackground(colour::kCyan);
  WriteAt(d, 5, kHeadingRow, kHeading);
}

bool IsHexWord(std::string_view word) {
  // An empty word is rejected here, so a missing address or length never counts as zero.
  return !word.empty() && ParseHexLong(word).error == 0;
}

void EnterRamRange(ViewContext& d, std::string line) {
  MemoryDumpState& s = d.memoryDump;
  const std::string address = NextToken(line);
  const std::string length = NextToken(line);
  // An extra token or a bad address drops the entry without a beep. A bad or absent length keeps
  // the previous count.
  if (!NextToken(line).empty() || !IsHexWord(address)) return;
  s.dumpAddress = ParseHexLong(address).value;
  if (IsHexWord(length)) {
    const std::uint32_t n = std::min<std::uint32_t>(ParseHexLong(length).value, kMaxRamBytes);
    // A length of 0 or 256 gives 255 (256 bytes), and 16 gives (16 + 255) mod 256 = 15. Lengths
    // above 256 are cut to 256 first.
    s.dumpCountMinusOne = static_cast<std::uint8_t>(n % kMaxRamBytes + kMaxRamBytes - 1);
  }
  ClearDumpArea(d);
  DumpRam(d);
  s.dumpRamMode = true;
}

void EnterEepromBlock(ViewContext& d, std::string line) {
  MemoryDumpState& s = d.memoryDump;
  const std::string block = NextToken(line);
  if (!NextToken(line).empty() || !IsHexWord(block) ||
      ParseHexLong(block).value > kMaxEepromEntry) {
    Beep(d);
    return;
  }
  ClearDumpArea(d);
  s.eepromBlock = static_cast<std::uint16_t>(ParseHexLong(block).value);
  // The dump runs before the mode flag changes; EnterDumpRange then redraws the mode field from
  // the new flag.
  DumpEeprom(d);
  s.dumpRamMode = false;
}

}  // namespace

void ResetDumpState(ViewContext& d) {
  // This also restores the RAM range to its defaults, 0xFA00 and 256 bytes, which MemoryDump alone
  // never resets.
  d.memoryDump = MemoryDumpState{};
}

void DumpRam(ViewContext& d) {
  MemoryDumpState& s = d.memoryDump;
  s.dumpStart = s.dumpAddress;
  // The first row starts at the address's column. For example, 0xFA05 fills columns 5 to 15 of the
  // first row under the label FA05, and later rows start at column 0.
  int column = static_cast<int>(s.dumpAddress % kBytesPerRow);
  const std::uint32_t a = s.dumpAddress;
  // The address goes out as three bytes, low byte first, followed by the count minus one.
  SetCommand(d, command::kReadMemory,
             {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a >> 8),
              static_cast<std::uint8_t>(a >> 16), s.dumpCountMinusOne});
  Transact(d, false, "");
  const bool failed = d.link.transactionFailed;
  // The reply's bytes before its checksum, no more than were asked for: a longer reply
  // would run past the dump area.
  const int received = std::min<int>(d.link.receiveLength, s.dumpCountMinusOne + 1);
  int j = 0;
  for (int row = kFirstDumpRow;; ++row) {
    // The row's label is written before the failure check, so a failed read still shows the start
    // address.
    ShowAddress(d, row, s.dumpAddress);
    if (failed) break;
    for (; column < kBytesPerRow && j < received; ++column, ++j, ++s.dumpAddress)
      ShowByte(d, row, column, d.config.receiveBuffer[j]);
    column = 0;
    // A reply with no bytes stops after the first label.
    if (j >= received) break;
  }
  if (failed) NoDataWarning(d);
  d.screen.gotoXY(kModeColumn, kModeRow);
  // Refresh mode reads the same range again on every pass; otherwise dumpAddress stays behind the
  // last byte shown.
  if (s.dumpRefresh) s.dumpAddress = s.dumpStart;
}

void DumpEeprom(ViewContext& d) {
  MemoryDumpState& s = d.memoryDump;
  // Sixteen blocks from 0x70 end at 0x7F. Repeated 'N' presses therefore keep showing the last
  // sixteen blocks.
  s.eepromBlock = std::min(s.eepromBlock, kLastEepromStart);
  for (int row = kFirstDumpRow; row <= kLastEepromRow; ++row) {
    SetCommand(d, command::kReadEeprom, {static_cast<std::uint8_t>(s.eepromBlock)});
    Transact(d, false, "");
    // Each block holds 16 bytes, so block 0x12 is labelled 000120.
    ShowAddress(d, row, static_cast<std::uint32_t>(s.eepromBlock) * kBytesPerRow);
    if (d.link.transactionFailed) {
      NoDataWarning(d);
      break;
    }
    // A short reply shows what came rather than what an earlier one left in the buffer.
    const int received = std::min<int>(d.link.receiveLength, kBytesPerRow);
    for (int i = 0; i < received; ++i) ShowByte(d, row, i, d.config.receiveBuffer[i]);
    ++s.eepromBlock;
  }
}

void EnterDumpRange(ViewContext& d, std::string_view text, DumpKind kind) {
  if (kind == DumpKind::kRam) {
    EnterRamRange(d, std::string(text));
  } else {
    EnterEepromBlock(d, std::string(text));
  }
  ShowDumpMode(d);
}

void DumpToFile(ViewContext& d) {
  std::string record = DateTimeText(d.machine.dateTime()) + "\r\n";
  for (int row = kFileFirstRow; row <= kFileLastRow; ++row) {
    for (int c = kFileLeft; c <= kFileRight; ++c)
      record.push_back(static_cast<char>(d.machine.video.character(c, row)));
    record += "\r\n";
  }
  std::string error;
  if (!d.machine.files.append(kDumpFile, record, &error)) {
    WarnFileError(d, "Cannot write", kDumpFile, error);
    return;
  }
  ShowWarning(d, "Dump copied to DURDUMP.TXT", false);
}

void ClearDumpArea(ViewContext& d) {
  const std::string blanks(kAreaRight - kAreaLeft + 1, ' ');
  for (int row = kAreaTop; row <= kAreaBottom; ++row) PokeText(d, kAreaLeft, row, blanks);
}

void ShowDumpMode(ViewContext& d) {
  const MemoryDumpState& s = d.memoryDump;
  d.screen.textColor(colour::kBlack);
  d.screen.textBackground(colour::kCyan);
  WriteAt(d, kModeColumn, kModeRow,
          !s.dumpRamMode ? "<EEPROM> " : (s.dumpRefresh ? "<refresh>" : "<single> "));
}

void MemoryDump(ViewContext& d) {
  MemoryDumpState& s = d.memoryDump;
  // Each visit starts in RAM mode at EEPROM block 0, while the RAM range stays from the last
  // visit.
  s.eepromBlock = 0;
  s.dumpRamMode = true;
  DrawDumpScreen(d);
  ShowDumpMode(d);
  d.screen.textColor(colour::kBlack);
  d.screen.textBackground(colour::kCyan);
  // This gives 'T' a start to rewind to when refresh is switched on before any dump.
  s.dumpStart = s.dumpAddress;
  for (;;) {
    // In refresh mode the range is read again for as long as no key comes; otherwise the
    // screen waits for a key like any other.
    if (s.dumpRefresh && s.dumpRamMode && !d.screen.keyPressed()) {
      DumpRam(d);
      continue;
    }
    // Upper-casing lets lower-case letters pick the same commands.
    const auto k = static_cast<std::uint8_t>(std::toupper(ReadKeyCode(d)));
    if (k == key::kEsc) break;
    switch (k) {
      case 'A':
        EnterDumpRange(d, InputBox(d, "StartAdr,Length:", "RAM address (hex)", kEntryWidth),
                       DumpKind::kRam);
        break;
      case 'E':
        EnterDumpRange(d, InputBox(d, "Start block:", "EEPROM block (hex)", kEntryWidth),
                       DumpKind::kEeprom);
        break;
      case 'F':
        DumpToFile(d);
        break;
      case 'N':
        ClearDumpArea(d);
        if (s.dumpRamMode) {
          // DumpRam rewound the address in refresh mode, so it is stepped on by the count here.
          // For example, 255 + 1 moves it 0x100 ahead.
          if (s.dumpRefresh) s.dumpAddress += s.dumpCountMinusOne + 1u;
          DumpRam(d);
        } else {
          DumpEeprom(d);
        }
        break;
      case 'T':
        ClearDumpArea(d);
        s.dumpRefresh = !s.dumpRefresh;
        // Switching refresh on goes back to the start of the last dump; switching it off leaves
        // the address where it is.
        if (s.dumpRefresh) s.dumpAddress = s.dumpStart;
        ShowDumpMode(d);
        break;
      case key::kF10:
        ShowHelp(d, "Memory Dump");
        break;
      default:
        break;
    }
  }
  CloseWindow(d);
}

}  // namespace durnax

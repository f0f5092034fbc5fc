#pragma once
#include <string_view>

namespace durnax {

struct ViewContext;

// "DISPLAY Memory (RAM+EEPROM)": up to 256 bytes of the converter's RAM, once or refreshed
// continuously, or 16 blocks of its EEPROM, as a hexadecimal and character dump. Each
// screenful can be appended to "DURDUMP.TXT".
void MemoryDump(ViewContext& d);

void ResetDumpState(ViewContext& d);
// One screenful from dumpAddress; a failed read shows the address and no bytes.
void DumpRam(ViewContext& d);
// Sixteen EEPROM blocks from eepromBlock (at most 0x70); leaves eepromBlock behind them.
void DumpEeprom(ViewContext& d);
enum class DumpKind { kRam, kEeprom };
// What the user typed: "START,LENGTH" in hexadecimal for RAM (void entries are ignored),
// "BLOCK" for the EEPROM (a bad one beeps); a good entry dumps at once.
void EnterDumpRange(ViewContext& d, std::string_view text, DumpKind kind);
// Appends the time stamp and screen rows 3 to 22 to "DURDUMP.TXT", lines ended by CR LF.
void DumpToFile(ViewContext& d);
void ClearDumpArea(ViewContext& d);
void ShowDumpMode(ViewContext& d);

}  // namespace durnax

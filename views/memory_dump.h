#pragma once
#include <string_view>

namespace durnax {

struct Durnax;

// "DISPLAY Memory (RAM+EEPROM)": up to 256 bytes of the converter's RAM, once or refreshed
// continuously, or 16 blocks of its EEPROM, as a hexadecimal and character dump. Each
// screenful can be appended to "DURDUMP.TXT".
void MemoryDump(Durnax& d);

void ResetDumpState(Durnax& d);
// One screenful from dumpAddress; a failed read shows the address and no bytes.
void DumpRam(Durnax& d);
// Sixteen EEPROM blocks from eepromBlock (at most 0x70); leaves eepromBlock behind them.
void DumpEeprom(Durnax& d);
enum class DumpKind { kRam, kEeprom };
// What the user typed: "START,LENGTH" in hexadecimal for RAM (void entries are ignored),
// "BLOCK" for the EEPROM (a bad one beeps); a good entry dumps at once.
void EnterDumpRange(Durnax& d, std::string_view text, DumpKind kind);
// Appends the time stamp and screen rows 3 to 22 to "DURDUMP.TXT", lines ended by CR LF.
void DumpToFile(Durnax& d);
void ClearDumpArea(Durnax& d);
void ShowDumpMode(Durnax& d);

}  // namespace durnax

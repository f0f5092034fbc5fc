#pragma once
#include <cstdint>

namespace durnax {

// The memory dump's place in the converter's memory. The RAM range survives between
// visits of the screen; the mode and the EEPROM block start afresh on each.
struct MemoryDumpState {
  std::uint32_t dumpAddress = 0xFA00;  // next RAM address to show (24 bits used)
  std::uint8_t dumpCountMinusOne = 255;
  bool dumpRefresh = false;
  std::uint32_t dumpStart = 0xFA00;  // where the last RAM dump started
  bool dumpRamMode = true;
  std::uint16_t eepromBlock = 0;
};

}  // namespace durnax

#pragma once
#include <cstdint>

namespace durnax {

// One-byte key codes: characters 1..122 as themselves, extended keys as 113 + scan code.
namespace key {
// Ctrl+A; also the code of every character above 122 and of extended keys beyond the table.
constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kShiftTab = 128;
constexpr std::uint8_t kF1 = 172;
constexpr std::uint8_t kF2 = 173;
constexpr std::uint8_t kF3 = 174;
constexpr std::uint8_t kF4 = 175;
constexpr std::uint8_t kF5 = 176;
constexpr std::uint8_t kF6 = 177;
constexpr std::uint8_t kF7 = 178;
constexpr std::uint8_t kF8 = 179;
constexpr std::uint8_t kF9 = 180;
constexpr std::uint8_t kF10 = 181;
constexpr std::uint8_t kHelp = kF10;
constexpr std::uint8_t kHome = 184;
constexpr std::uint8_t kUp = 185;
constexpr std::uint8_t kPgUp = 186;
constexpr std::uint8_t kLeft = 188;
constexpr std::uint8_t kRight = 190;
constexpr std::uint8_t kEnd = 192;
constexpr std::uint8_t kDown = 193;
constexpr std::uint8_t kPgDn = 194;
constexpr std::uint8_t kIns = 195;
constexpr std::uint8_t kDel = 196;
constexpr std::uint8_t kCtrlPgDn = 231;
constexpr std::uint8_t kCtrlPgUp = 245;
constexpr std::uint8_t kExtendedBase = 113;
// Alt+letter: the extended base plus the letter key's scan code.
constexpr std::uint8_t kAltB = kExtendedBase + 0x30;
constexpr std::uint8_t kAltD = kExtendedBase + 0x20;
constexpr std::uint8_t kAltF = kExtendedBase + 0x21;
constexpr std::uint8_t kAltL = kExtendedBase + 0x26;
constexpr std::uint8_t kAltM = kExtendedBase + 0x32;
constexpr std::uint8_t kAltN = kExtendedBase + 0x31;
constexpr std::uint8_t kAltP = kExtendedBase + 0x19;
constexpr std::uint8_t kAltS = kExtendedBase + 0x1F;
constexpr std::uint8_t kAltT = kExtendedBase + 0x14;
constexpr std::uint8_t kAltV = kExtendedBase + 0x2F;
constexpr std::uint8_t kAltX = kExtendedBase + 0x2D;
constexpr std::uint8_t kAltY = kExtendedBase + 0x15;
}  // namespace key

// The key code of a character read from the keyboard (0 = extended, then its scan code).
constexpr std::uint8_t KeyCodeOf(std::uint8_t ch, std::uint8_t scan) {
  if (ch == 0)
    return scan <= 140 ? static_cast<std::uint8_t>(key::kExtendedBase + scan) : key::kCtrlA;
  return ch <= 122 ? ch : key::kCtrlA;
}

}  // namespace durnax

/*
 * Turns host key presses into the BIOS key pairs a DOS program reads, for the US layout.
 * ScanCodeOfAscii finds a character's scan code by its place in the row table, and the character
 * helpers build on it. SpecialKey handles function, editing and navigation keys by modifier.
 * Extended keys carry character 0 with the code in the scan byte; a key with no pair gives
 * nothing.
 */
#include "platform/pc/pc_keys.h"

#include <array>
#include <string_view>

namespace durnax {
namespace {

// The US layout row by row: each string lists the unshifted and shifted characters of
// consecutive keys starting at the given scan code.
struct KeyRow {
  std::uint8_t firstScan;
  std::string_view plain;
  std::string_view shifted;
};
// Each shifted string must be as long as its plain one, since one index reads both.
constexpr std::array<KeyRow, 6> kUsRows = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
    {0x0F, "\t", "\t"},
}};

// 0 means no navigation key; SpecialKey then returns nothing.
std::uint8_t NavScan(PcKey key) {
  switch (key) {
    case PcKey::kUp:
      return scan::kUp;
    case PcKey::kDown:
      return scan::kDown;
    case PcKey::kLeft:
      return scan::kLeft;
    case PcKey::kRight:
      return scan::kRight;
    case PcKey::kHome:
      return scan::kHome;
    case PcKey::kEnd:
      return scan::kEnd;
    case PcKey::kPgUp:
      return scan::kPgUp;
    case PcKey::kPgDn:
      return scan::kPgDn;
    case PcKey::kIns:
      return scan::kIns;
    case PcKey::kDel:
      return scan::kDel;
    case PcKey::kCentre:
      return scan::kCentre;
    default:
      return 0;
  }
}

std::uint8_t CtrlNavScan(PcKey key) {
  switch (key) {
    case PcKey::kUp:
      return scan::kCtrlUp;
    case PcKey::kDown:
      return scan::kCtrlDown;
    case PcKey::kLeft:
      return scan::kCtrlLeft;
    case PcKey::kRight:
      return scan::kCtrlRight;
    case PcKey::kHome:
      return scan::kCtrlHome;
    case PcKey::kEnd:
      return scan::kCtrlEnd;
    case PcKey::kPgUp:
      return scan::kCtrlPgUp;
    case PcKey::kPgDn:
      return scan::kCtrlPgDn;
    case PcKey::kIns:
      return scan::kCtrlIns;
    case PcKey::kDel:
      return scan::kCtrlDel;
    case PcKey::kCentre:
      return 0x8F;
    default:
      return 0;
  }
}

KeyPair Extended(std::uint8_t s) {
  return KeyPair{0, s};
}

}  // namespace

// The first row that lists the character, plain or shifted, decides. 'Q' is at index 0 of the 0x10
// row, giving 0x10; '"' is at index 10 of the 0x1E row, giving 0x28. A character found in no row
// gives 0.
std::uint8_t ScanCodeOfAscii(std::uint8_t ascii) {
  for (const KeyRow& row : kUsRows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      if (static_cast<std::uint8_t>(row.plain[i]) == ascii ||
          static_cast<std::uint8_t>(row.shifted[i]) == ascii)
        return static_cast<std::uint8_t>(row.firstScan + i);
    }
  }
  return 0;
}

// A character outside the table, such as any byte above 0x7E, keeps its code with scan 0.
KeyPair TypedCharacter(std::uint8_t cp437) {
  return KeyPair{cp437, ScanCodeOfAscii(cp437)};
}

std::optional<KeyPair> SpecialKey(PcKey key, PcModifiers mods) {
  int index = static_cast<int>(key);
  // Alt wins over Ctrl, and Ctrl over Shift; the key's enum value is added to the chosen base.
  if (key >= PcKey::kF1 && key <= PcKey::kF10) {
    std::uint8_t base = mods.alt     ? scan::kAltF1
                        : mods.ctrl  ? scan::kCtrlF1
                        : mods.shift ? scan::kShiftF1
                                     : scan::kF1;
    return Extended(static_cast<std::uint8_t>(base + index));
  }
  if (key == PcKey::kF11 || key == PcKey::kF12) {
    std::uint8_t base = mods.alt ? 0x8B : mods.ctrl ? 0x89 : mods.shift ? 0x87 : scan::kF11;
    return Extended(static_cast<std::uint8_t>(base + (key == PcKey::kF12 ? 1 : 0)));
  }
  switch (key) {
    case PcKey::kEnter:
      if (mods.alt) return Extended(scan::kEnter);
      // Ctrl+Enter gives character 10 instead of 13, with the same scan code.
      return KeyPair{static_cast<std::uint8_t>(mods.ctrl ? 10 : 13), scan::kEnter};
    case PcKey::kEsc:
      if (mods.alt) return Extended(scan::kEsc);
      return KeyPair{27, scan::kEsc};
    case PcKey::kTab:
      if (mods.alt) return Extended(0xA5);
      if (mods.ctrl) return Extended(0x94);
      // Shift+Tab is an extended key on the Tab scan code.
      if (mods.shift) return Extended(scan::kTab);
      return KeyPair{9, scan::kTab};
    case PcKey::kBackspace:
      if (mods.alt) return Extended(scan::kBackspace);
      return KeyPair{static_cast<std::uint8_t>(mods.ctrl ? 0x7F : 8), scan::kBackspace};
    default:
      break;
  }
  std::uint8_t s = NavScan(key);
  if (s == 0) return std::nullopt;
  if (mods.alt) {
    if (key == PcKey::kCentre) return std::nullopt;
    // Alt with a grey navigation key reports the key's scan code + 0x50.
    return Extended(static_cast<std::uint8_t>(s + 0x50));
  }
  if (mods.ctrl) return Extended(CtrlNavScan(key));
  return Extended(s);
}

// The digit row maps to consecutive codes from kAlt1: '1' to '9' give kAlt1 to kAlt1+8, and '0',
// '-' and '=' follow at +9 to +11.
std::optional<KeyPair> AltCharacter(std::uint8_t ascii) {
  if (ascii >= '1' && ascii <= '9')
    return Extended(static_cast<std::uint8_t>(scan::kAlt1 + ascii - '1'));
  if (ascii == '0') return Extended(scan::kAlt1 + 9);
  if (ascii == '-') return Extended(scan::kAlt1 + 10);
  if (ascii == '=') return Extended(scan::kAlt1 + 11);
  if (ascii == ' ') return KeyPair{' ', scan::kSpace};
  // Letters fold to lower case, and other characters must be in the table and printable. Alt+'Q'
  // gives scan 0x10 with character 0, while a tab, found at 0x0F, is refused by the range check.
  if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<std::uint8_t>(ascii - 'A' + 'a');
  std::uint8_t s = ScanCodeOfAscii(ascii);
  if (s == 0 || ascii < 0x21 || ascii > 0x7E) return std::nullopt;
  return Extended(s);
}

// A letter becomes its position in the alphabet: 'C' or 'c' gives character 3 with the scan code
// of 'c', 0x2E. Anything but a letter gives nothing.
std::optional<KeyPair> CtrlLetter(std::uint8_t ascii) {
  if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<std::uint8_t>(ascii - 'A' + 'a');
  if (ascii < 'a' || ascii > 'z') return std::nullopt;
  return KeyPair{static_cast<std::uint8_t>(ascii - 'a' + 1), ScanCodeOfAscii(ascii)};
}

}  // namespace durnax

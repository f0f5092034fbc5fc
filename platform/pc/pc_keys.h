#pragma once
#include <cstdint>
#include <optional>

#include "platform/pc/keyboard.h"

namespace durnax {

// Scan codes of the PC keyboard as the BIOS reports them, shared by every frontend that turns
// host keys into (ASCII, scan code) pairs.
namespace scan {
constexpr std::uint8_t kEsc = 0x01;
constexpr std::uint8_t kBackspace = 0x0E;
constexpr std::uint8_t kTab = 0x0F;
constexpr std::uint8_t kEnter = 0x1C;
constexpr std::uint8_t kSpace = 0x39;
constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are consecutive
constexpr std::uint8_t kHome = 0x47;
constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kPgUp = 0x49;
constexpr std::uint8_t kLeft = 0x4B;
constexpr std::uint8_t kCentre = 0x4C;
constexpr std::uint8_t kRight = 0x4D;
constexpr std::uint8_t kEnd = 0x4F;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kPgDn = 0x51;
constexpr std::uint8_t kIns = 0x52;
constexpr std::uint8_t kDel = 0x53;
constexpr std::uint8_t kShiftF1 = 0x54;
constexpr std::uint8_t kCtrlF1 = 0x5E;
constexpr std::uint8_t kAltF1 = 0x68;
constexpr std::uint8_t kCtrlLeft = 0x73;
constexpr std::uint8_t kCtrlRight = 0x74;
constexpr std::uint8_t kCtrlEnd = 0x75;
constexpr std::uint8_t kCtrlPgDn = 0x76;
constexpr std::uint8_t kCtrlHome = 0x77;
constexpr std::uint8_t kAlt1 = 0x78;  // Alt+1..Alt+9, Alt+0, Alt+-, Alt+= are consecutive
constexpr std::uint8_t kCtrlPgUp = 0x84;
constexpr std::uint8_t kF11 = 0x85;
constexpr std::uint8_t kF12 = 0x86;
constexpr std::uint8_t kCtrlUp = 0x8D;
constexpr std::uint8_t kCtrlDown = 0x91;
constexpr std::uint8_t kCtrlIns = 0x92;
constexpr std::uint8_t kCtrlDel = 0x93;
}  // namespace scan

// The keys a host can report apart from typed characters, before modifiers are applied.
enum class PcKey {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kCentre,
  kEnter,
  kEsc,
  kTab,
  kBackspace,
};

struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Scan code of the US key that types this ASCII character (0 when there is none).
std::uint8_t ScanCodeOfAscii(std::uint8_t ascii);

// A typed character as the BIOS delivers it: code page 437 byte with the scan code of the
// US key that produces it (0 for characters no US key types).
KeyPair TypedCharacter(std::uint8_t cp437);

// A special key with modifiers as the BIOS delivers it. Combinations the BIOS ignores give
// nothing.
std::optional<KeyPair> SpecialKey(PcKey key, PcModifiers mods);

// Alt+letter or Alt+digit (the BIOS reports ASCII 0 and the key's scan code). Nothing for
// characters that have no Alt combination.
std::optional<KeyPair> AltCharacter(std::uint8_t ascii);

// Ctrl+letter: ASCII 1..26 with the letter's scan code.
std::optional<KeyPair> CtrlLetter(std::uint8_t ascii);

}  // namespace durnax

#include "platform/frontend/terminal/terminal_keys.h"

#include <optional>

#include "platform/bytes/cp437.h"
#include "platform/pc/pc_keys.h"

namespace durnax {
namespace {

// The longest escape sequence the decoder waits for; anything longer is no key.
constexpr std::size_t kMaxSequence = 24;
constexpr std::uint8_t kEsc = 0x1B;

using Status = DecodedKey::Status;

// The input with bounded look-ahead: peek(i) is the byte i places ahead, if it is there.
class ByteReader {
 public:
  ByteReader(std::string_view bytes, bool final) : bytes_(bytes), final_(final) {}
  std::optional<std::uint8_t> peek(std::size_t i) const {
    if (i >= bytes_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[i]);
  }
  bool final() const { return final_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
  bool final_;
};

DecodedKey Key(std::optional<KeyPair> key, std::size_t length) {
  if (!key) return {Status::kIgnored, {}, length};
  return {Status::kKey, *key, length};
}
DecodedKey Incomplete() {
  return {Status::kIncomplete, {}, 0};
}
DecodedKey Ignored(std::size_t length) {
  return {Status::kIgnored, {}, length};
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
PcModifiers ModifiersOf(int param) {
  PcModifiers mods;
  if (param < 2) return mods;
  int bits = param - 1;
  mods.shift = bits & 1;
  mods.alt = (bits & 2) || (bits & 8);
  mods.ctrl = bits & 4;
  return mods;
}

std::optional<PcKey> LetterKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return PcKey::kUp;
    case 'B':
      return PcKey::kDown;
    case 'C':
      return PcKey::kRight;
    case 'D':
      return PcKey::kLeft;
    case 'E':
      return PcKey::kCentre;
    case 'F':
      return PcKey::kEnd;
    case 'H':
      return PcKey::kHome;
    case 'P':
      return PcKey::kF1;
    case 'Q':
      return PcKey::kF2;
    case 'R':
      return PcKey::kF3;
    case 'S':
      return PcKey::kF4;
    default:
      return std::nullopt;
  }
}

std::optional<PcKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return PcKey::kHome;
    case 2:
      return PcKey::kIns;
    case 3:
      return PcKey::kDel;
    case 4:
    case 8:
      return PcKey::kEnd;
    case 5:
      return PcKey::kPgUp;
    case 6:
      return PcKey::kPgDn;
    case 11:
      return PcKey::kF1;
    case 12:
      return PcKey::kF2;
    case 13:
      return PcKey::kF3;
    case 14:
      return PcKey::kF4;
    case 15:
      return PcKey::kF5;
    case 17:
      return PcKey::kF6;
    case 18:
      return PcKey::kF7;
    case 19:
      return PcKey::kF8;
    case 20:
      return PcKey::kF9;
    case 21:
      return PcKey::kF10;
    case 23:
      return PcKey::kF11;
    case 24:
      return PcKey::kF12;
    default:
      return std::nullopt;
  }
}

// ESC [ [ A..E: the Linux console's F1 to F5.
DecodedKey DecodeLinuxFunctionKey(const ByteReader& in) {
  auto c = in.peek(3);
  if (!c) return in.final() ? Key(AltCharacter('['), 2) : Incomplete();
  if (*c >= 'A' && *c <= 'E') return Key(SpecialKey(static_cast<PcKey>(*c - 'A'), {}), 4);
  return Ignored(4);
}

// ESC [ parameters final: cursor keys, editing keys, function keys, Shift+Tab, with xterm's
// modifier parameter or rxvt's modifier finals ($ shift, ^ ctrl, @ both).
DecodedKey DecodeCsi(const ByteReader& in) {
  if (in.peek(2) == '[') return DecodeLinuxFunctionKey(in);
  int params[4] = {0, 0, 0, 0};
  int count = 0;
  bool private_ = false;
  for (std::size_t i = 2; i < kMaxSequence; ++i) {
    auto b = in.peek(i);
    if (!b) {
      if (!in.final()) return Incomplete();
      // Esc and '[' typed on their own, or Alt+'[' when nothing else came.
      return i == 2 ? Key(AltCharacter('['), 2) : Ignored(i);
    }
    std::uint8_t c = *b;
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= 4) params[count - 1] = std::min(params[count - 1] * 10 + (c - '0'), 9999);
      continue;
    }
    if (c == ';' || c == ':') {
      if (count == 0) count = 1;
      ++count;
      continue;
    }
    if (c == '?' || c == '<' || c == '>' || c == '=') {
      private_ = true;
      continue;
    }
    std::size_t length = i + 1;
    // A terminal's report (device attributes, mode replies): no key.
    if (private_) return Ignored(length);
    if (c == '~' || c == '$' || c == '^' || c == '@') {
      auto key = TildeKey(params[0]);
      if (!key) return Ignored(length);
      PcModifiers mods = ModifiersOf(count >= 2 ? params[1] : 0);
      if (c == '$' || c == '@') mods.shift = true;
      if (c == '^' || c == '@') mods.ctrl = true;
      return Key(SpecialKey(*key, mods), length);
    }
    if (c == 'Z') return Key(SpecialKey(PcKey::kTab, {.shift = true}), length);
    if (c >= 0x40 && c <= 0x7E) {
      auto key = LetterKey(c);
      // ESC [ row ; col R with a row above 1 is a cursor position report.
      if (!key || (c == 'R' && params[0] > 1)) return Ignored(length);
      return Key(SpecialKey(*key, ModifiersOf(count >= 2 ? params[1] : 0)), length);
    }
    return Ignored(length);
  }
  return Ignored(kMaxSequence);
}

// ESC O final: keys in the terminal's application mode (F1 to F4, cursor and keypad keys),
// with an optional modifier digit before the final.
DecodedKey DecodeSs3(const ByteReader& in) {
  std::size_t at = 2;
  int modifier = 0;
  auto b = in.peek(at);
  while (b && *b >= '0' && *b <= '9' && at < 6) {
    modifier = modifier * 10 + (*b - '0');
    b = in.peek(++at);
  }
  if (!b) {
    if (!in.final()) return Incomplete();
    return at == 2 ? Key(AltCharacter('o'), 2) : Ignored(at);
  }
  std::uint8_t c = *b;
  std::size_t length = at + 1;
  if (auto key = LetterKey(c)) return Key(SpecialKey(*key, ModifiersOf(modifier)), length);
  if (c == 'M') return Key(SpecialKey(PcKey::kEnter, {}), length);
  // The keypad in application mode: j..y are * + , - . / 0..9.
  if (c >= 'j' && c <= 'y')
    return Key(TypedCharacter(static_cast<std::uint8_t>(c - 'j' + '*')), length);
  return Ignored(length);
}

// Bytes below 0x20 and DEL: Enter, Tab, Backspace and the Ctrl combinations.
DecodedKey DecodeControl(std::uint8_t c) {
  switch (c) {
    case 0x0D:
      return Key(SpecialKey(PcKey::kEnter, {}), 1);
    case 0x09:
      return Key(SpecialKey(PcKey::kTab, {}), 1);
    case 0x08:
    case 0x7F:
      return Key(SpecialKey(PcKey::kBackspace, {}), 1);
    case 0x1C:
      return Key(KeyPair{0x1C, 0x2B}, 1);
    case 0x1D:
      return Key(KeyPair{0x1D, 0x1B}, 1);
    case 0x1E:
      return Key(KeyPair{0x1E, 0x07}, 1);
    case 0x1F:
      return Key(KeyPair{0x1F, 0x0C}, 1);
    default:
      break;
  }
  if (c >= 1 && c <= 26) return Key(CtrlLetter(static_cast<std::uint8_t>('a' + c - 1)), 1);
  return Ignored(1);
}

// ESC followed by a character: the terminal's way of sending Alt with a key.
DecodedKey DecodeAlt(const ByteReader& in, std::uint8_t c) {
  if (c == 0x0D) return Key(SpecialKey(PcKey::kEnter, {.alt = true}), 2);
  if (c == 0x7F || c == 0x08) return Key(SpecialKey(PcKey::kBackspace, {.alt = true}), 2);
  if (c == 0x09) return Key(SpecialKey(PcKey::kTab, {.alt = true}), 2);
  if (c > 0x20 && c < 0x7F) {
    if (auto key = AltCharacter(c)) return Key(key, 2);
  }
  (void)in;
  // Anything else: the Esc key on its own; the next byte is decoded by itself.
  return Key(SpecialKey(PcKey::kEsc, {}), 1);
}

DecodedKey DecodeEscape(const ByteReader& in) {
  auto next = in.peek(1);
  if (!next) return in.final() ? Key(SpecialKey(PcKey::kEsc, {}), 1) : Incomplete();
  if (*next == '[') return DecodeCsi(in);
  if (*next == 'O') return DecodeSs3(in);
  return DecodeAlt(in, *next);
}

// A UTF-8 character: its code page 437 byte with the US scan code of that character.
DecodedKey DecodeUtf8(const ByteReader& in) {
  std::uint8_t lead = *in.peek(0);
  std::size_t need = (lead & 0xE0) == 0xC0   ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
  if (need == 0) return Ignored(1);
  std::string text(1, static_cast<char>(lead));
  for (std::size_t i = 1; i < need; ++i) {
    auto b = in.peek(i);
    if (!b) return in.final() ? Ignored(i) : Incomplete();
    if ((*b & 0xC0) != 0x80) return Ignored(i);
    text.push_back(static_cast<char>(*b));
  }
  std::string cp = Utf8ToCp437(text, '\0');
  if (cp.size() != 1 || cp[0] == '\0') return Ignored(need);
  return Key(TypedCharacter(static_cast<std::uint8_t>(cp[0])), need);
}

}  // namespace

DecodedKey DecodeTerminalKey(std::string_view bytes, bool final) {
  ByteReader in(bytes, final);
  if (in.size() == 0) return Incomplete();
  std::uint8_t c = *in.peek(0);
  if (c == kEsc) return DecodeEscape(in);
  if (c < 0x20 || c == 0x7F) return DecodeControl(c);
  if (c < 0x80) return Key(TypedCharacter(c), 1);
  return DecodeUtf8(in);
}

std::size_t DecodeTerminalKeys(std::string_view bytes, bool final, std::vector<KeyPair>& keys) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    DecodedKey d = DecodeTerminalKey(bytes.substr(at), final);
    if (d.status == Status::kIncomplete) break;
    if (d.status == Status::kKey) keys.push_back(d.key);
    at += d.length;
  }
  return at;
}

}  // namespace durnax

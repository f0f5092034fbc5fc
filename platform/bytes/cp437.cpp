#include "platform/bytes/cp437.h"

#include <algorithm>
#include <utility>

namespace durnax {

namespace {

// A table one entry short would leave the last byte at U+0000.
static_assert(kCp437Glyphs[0xFF] == U'\u00A0' && kCp437Glyphs[0x7F] == U'⌂');

using GlyphByte = std::pair<char32_t, std::uint8_t>;

// The reverse map, sorted by character. Byte 0x00 is left out: its blank belongs to 0x20.
constexpr std::array<GlyphByte, 255> MakeReverseMap() {
  std::array<GlyphByte, 255> map{};
  for (int b = 1; b < 256; ++b) {
    map[b - 1] = {kCp437Glyphs[b], static_cast<std::uint8_t>(b)};
  }
  std::sort(map.begin(), map.end());
  return map;
}

constexpr std::array<GlyphByte, 255> kReverseMap = MakeReverseMap();

static_assert(std::adjacent_find(kReverseMap.begin(), kReverseMap.end(),
                                 [](const GlyphByte& a, const GlyphByte& b) {
                                   return a.first == b.first;
                                 }) == kReverseMap.end(),
              "two bytes share a glyph");

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One decoded UTF-8 character, or none when the sequence is malformed; `length` is the
// number of bytes consumed either way (at least one), so a bad sequence is skipped as a unit.
struct Decoded {
  std::optional<char32_t> c;
  std::size_t length;
};

Decoded DecodeUtf8(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t need;
  char32_t c;
  // Allowed range of the second byte rules out overlong forms, surrogates and values
  // beyond U+10FFFF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    c = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {std::nullopt, 1};
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (i >= s.size()) return {std::nullopt, i};
    const std::uint8_t b = byte(i);
    const bool fits = (i == 1) ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    if (!fits) return {std::nullopt, i};
    c = (c << 6) | (b & 0x3F);
  }
  return {c, need + 1};
}

}  // namespace

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
  if (c < 0x20 || c == 0x7F) return static_cast<std::uint8_t>(c);
  auto it = std::lower_bound(kReverseMap.begin(), kReverseMap.end(), GlyphByte{c, 0});
  if (it == kReverseMap.end() || it->first != c) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  const auto put = [&](char32_t v) { out += static_cast<char>(v); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

std::string Utf8ToCp437(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    Decoded d = DecodeUtf8(utf8);
    std::optional<std::uint8_t> b;
    if (d.c) b = UnicodeToCp437(*d.c);
    out += b ? static_cast<char>(*b) : replacement;
    utf8.remove_prefix(d.length);
  }
  return out;
}

}  // namespace durnax

/*
 * Parses PC Screen Font data of version 1 or 2, chosen by the leading magic bytes. Each version
 * reads its header, and ReadGlyphs copies every glyph's bytes and resets unicode to one empty list
 * per glyph. When the header flags a Unicode table, those lists are then filled from the table
 * that follows the glyphs. Characters after a sequence marker in a glyph's entry are skipped, so
 * only single characters are kept, and glyphFor searches these lists.
 */
#include "platform/draw/font_tools/psf_font.h"

#include <algorithm>

#include "platform/bytes/little_endian.h"

namespace durnax {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};

bool Fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

// Decodes one UTF-8 character of a version 2 table; nothing when malformed.
std::optional<char32_t> NextUtf8(const std::vector<std::uint8_t>& d, std::size_t& i,
                                 std::size_t end) {
  // The lead byte sets how many continuation bytes follow (0 to 3), and each one adds 6 bits; 0xC3
  // 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
  std::uint8_t lead = d[i++];
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0) return std::nullopt;
  // Shifting 0x3F right by the continuation count keeps the lead's payload bits: 5, 4 or 3 of
  // them.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= end || (d[i] & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (d[i++] & 0x3F);
  }
  return c;
}

bool ReadGlyphs(const std::vector<std::uint8_t>& data, std::size_t offset, std::size_t count,
                PsfFont& font, std::string* error) {
  std::size_t size = static_cast<std::size_t>(font.height) * font.bytesPerRow;
  if (size == 0 || count == 0 || count > 65536) return Fail(error, "bad glyph size or count");
  // Dividing the remaining bytes by the glyph size tests the length without forming count * size.
  if (offset > data.size() || (data.size() - offset) / size < count)
    return Fail(error, "font file is truncated");
  font.glyphs.resize(count);
  for (std::size_t g = 0; g < count; ++g)
    font.glyphs[g].assign(data.begin() + offset + g * size, data.begin() + offset + (g + 1) * size);
  // Gives unicode as many entries as glyphs even when no table follows.
  font.unicode.assign(count, {});
  return true;
}

bool ParsePsf1(const std::vector<std::uint8_t>& data, PsfFont& font, std::string* error) {
  if (data.size() < 4) return Fail(error, "font file is truncated");
  std::uint8_t mode = data[2];
  font.width = 8;
  font.height = data[3];
  font.bytesPerRow = 1;
  // Bit 0 of the mode byte selects 512 glyphs instead of 256, each one byte per row.
  std::size_t count = (mode & 0x01) ? 512 : 256;
  if (!ReadGlyphs(data, 4, count, font, error)) return false;
  // A table is present when either mode bit 1 or 2 is set; it holds 16-bit values, where 0xFFFF
  // ends a glyph's entry and 0xFFFE starts sequences.
  if ((mode & 0x06) == 0) return true;
  std::size_t i = 4 + count * font.height;
  for (std::size_t g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (i + 2 > data.size()) return Fail(error, "Unicode table is truncated");
      std::uint16_t u = GetU16(&data[i]);
      i += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE)
        inSequence = true;
      else if (!inSequence)
        font.unicode[g].push_back(u);
    }
  }
  return true;
}

bool ParsePsf2(const std::vector<std::uint8_t>& data, PsfFont& font, std::string* error) {
  if (data.size() < 32) return Fail(error, "font file is truncated");
  std::uint32_t headerSize = GetU32(&data[8]);
  std::uint32_t flags = GetU32(&data[12]);
  std::uint32_t count = GetU32(&data[16]);
  std::uint32_t charSize = GetU32(&data[20]);
  std::uint32_t height = GetU32(&data[24]);
  std::uint32_t width = GetU32(&data[28]);
  if (width == 0 || width > 64 || height == 0 || height > 64)
    return Fail(error, "unsupported glyph size");
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  // Rows are padded to whole bytes, so width 9 takes (9 + 7) / 8 = 2 bytes.
  font.bytesPerRow = static_cast<int>((width + 7) / 8);
  if (charSize != height * static_cast<std::uint32_t>(font.bytesPerRow))
    return Fail(error, "glyph size does not match its dimensions");
  if (!ReadGlyphs(data, headerSize, count, font, error)) return false;
  if ((flags & 1) == 0) return true;
  // The version 2 table starts right after the glyphs and holds UTF-8 characters; 0xFF ends a
  // glyph's entry and 0xFE starts sequences.
  std::size_t i = headerSize + static_cast<std::size_t>(count) * charSize;
  for (std::size_t g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (i >= data.size()) return Fail(error, "Unicode table is truncated");
      std::uint8_t b = data[i];
      if (b == 0xFF) {
        ++i;
        break;
      }
      if (b == 0xFE) {
        inSequence = true;
        ++i;
        continue;
      }
      std::optional<char32_t> c = NextUtf8(data, i, data.size());
      if (!c) return Fail(error, "malformed UTF-8 in the Unicode table");
      if (!inSequence) font.unicode[g].push_back(*c);
    }
  }
  return true;
}

}  // namespace

std::optional<std::size_t> PsfFont::glyphFor(char32_t c) const {
  // Glyphs are searched in order, so a character listed for two glyphs resolves to the lower
  // index.
  for (std::size_t g = 0; g < unicode.size(); ++g)
    if (std::find(unicode[g].begin(), unicode[g].end(), c) != unicode[g].end()) return g;
  return std::nullopt;
}

std::optional<PsfFont> ParsePsf(const std::vector<std::uint8_t>& data, std::string* error) {
  PsfFont font;
  bool ok;
  if (data.size() >= 2 && std::equal(kPsf1Magic, kPsf1Magic + 2, data.begin()))
    ok = ParsePsf1(data, font, error);
  else if (data.size() >= 4 && std::equal(kPsf2Magic, kPsf2Magic + 4, data.begin()))
    ok = ParsePsf2(data, font, error);
  else
    ok = Fail(error, "not a PC Screen Font");
  if (!ok) return std::nullopt;
  return font;
}

}  // namespace durnax

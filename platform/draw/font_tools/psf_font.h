#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace durnax {

// A console font in PC Screen Font format (version 1 or 2), with the Unicode characters
// each glyph stands for.
struct PsfFont {
  int width = 0;
  int height = 0;
  int bytesPerRow = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;  // height * bytesPerRow bytes each
  std::vector<std::vector<char32_t>> unicode;     // per glyph; empty without a table

  bool hasUnicodeTable() const {
    for (const auto& chars : unicode)
      if (!chars.empty()) return true;
    return false;
  }
  // The glyph that draws `c`, if the font's table names one.
  std::optional<std::size_t> glyphFor(char32_t c) const;
};

// Parses a font file's bytes (already decompressed). Nothing, with a reason, when the data
// is not a well-formed font.
std::optional<PsfFont> ParsePsf(const std::vector<std::uint8_t>& data, std::string* error);

}  // namespace durnax

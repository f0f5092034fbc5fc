// Build tool: turns console fonts of the host system into the C++ table of an 8-pixel-wide
// code page 437 font, 16 rows (the text screen's) or 8 rows (the graphics screen's).
//
//   durnax_font_tool 16|8 OUTPUT.cpp FONT.psf[.gz][@PAGE] [MORE_FONTS...]
//
// Each byte gets its glyph from the first font in the list that has one: a font with a Unicode
// table gives the glyph its table names for the byte's character; a font without one gives the
// glyph at the byte's own place where its code page agrees with 437: below 0x80 for any PC
// code page, everywhere but at the few bytes a known PAGE differs in; a font of twice the
// height gives its glyph halved, row pairs merged.
#include <zlib.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes/cp437.h"
#include "platform/draw/font_tools/generated_source.h"
#include "platform/draw/font_tools/psf_font.h"

namespace {

using durnax::PsfFont;
using Rows = std::vector<std::uint8_t>;

std::optional<std::vector<std::uint8_t>> ReadCompressed(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[65536];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  bool ok = n == 0;
  gzclose(f);
  if (!ok) return std::nullopt;
  return data;
}

struct Source {
  PsfFont font;
  int page = 0;  // the code page of a font without a Unicode table, 0 when not known
};

// Whether a font of this code page shows the byte's code page 437 character at its place:
// the PC code pages share the lower half; 865 differs from 437 only in o and O with a stroke
// and the currency sign (0x9B, 0x9D, 0xAF).
bool PageAgreesWith437(int page, int byte) {
  if (byte < 0x80 || page == 437) return true;
  if (page == 865) return byte != 0x9B && byte != 0x9D && byte != 0xAF;
  return false;
}

std::optional<Rows> ByUnicode(const PsfFont& font, char32_t c) {
  // The no-break space is blank like the space when a font leaves it out.
  for (char32_t wanted : {c, c == U'\u00A0' ? U' ' : c})
    if (auto g = font.glyphFor(wanted)) return font.glyphs[*g];
  return std::nullopt;
}

Rows Halved(const Rows& rows) {
  Rows half(rows.size() / 2);
  for (std::size_t r = 0; r < half.size(); ++r)
    half[r] = static_cast<std::uint8_t>(rows[2 * r] | rows[2 * r + 1]);
  return half;
}

std::optional<Rows> GlyphFrom(const Source& source, int height, int byte) {
  const PsfFont& font = source.font;
  char32_t c = durnax::Cp437ToUnicode(static_cast<std::uint8_t>(byte));
  if (font.height == 2 * height) {
    if (auto tall = ByUnicode(font, c)) return Halved(*tall);
    return std::nullopt;
  }
  if (font.hasUnicodeTable()) return ByUnicode(font, c);
  if (PageAgreesWith437(source.page, byte) && byte < static_cast<int>(font.glyphs.size()))
    return font.glyphs[byte];
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string heightArg = argc > 1 ? argv[1] : "";
  if (argc < 4 || (heightArg != "16" && heightArg != "8")) {
    std::cerr << "usage: " << argv[0] << " 16|8 OUTPUT.cpp FONT.psf[.gz]...\n";
    return 2;
  }
  const int height = heightArg == "16" ? 16 : 8;
  std::vector<Source> sources;
  for (int i = 3; i < argc; ++i) {
    std::string path = argv[i];
    Source source;
    if (auto at = path.rfind('@'); at != std::string::npos) {
      std::string page = path.substr(at + 1);
      if (page != "437" && page != "865") {
        std::cerr << path << ": code page " << page << " not known (437, 865)\n";
        return 2;
      }
      source.page = std::stoi(page);
      path.resize(at);
    }
    auto data = ReadCompressed(path);
    if (!data) {
      std::cerr << path << ": cannot read (install the console font packages)\n";
      return 1;
    }
    std::string error;
    auto font = durnax::ParsePsf(*data, &error);
    if (!font) {
      std::cerr << path << ": " << error << "\n";
      return 1;
    }
    if (font->width != 8 || (font->height != height && font->height != 2 * height)) {
      std::cerr << path << ": not an 8x" << height << " or 8x" << 2 * height << " font\n";
      return 1;
    }
    source.font = std::move(*font);
    sources.push_back(std::move(source));
  }

  std::vector<Rows> glyphs(256);
  for (int b = 0; b < 256; ++b) {
    for (const auto& source : sources) {
      if (auto glyph = GlyphFrom(source, height, b)) {
        glyphs[b] = *glyph;
        break;
      }
    }
    if (glyphs[b].empty()) {
      std::cerr << "no font has a glyph for code page 437 byte " << b << " (U+" << std::hex
                << static_cast<unsigned>(durnax::Cp437ToUnicode(static_cast<std::uint8_t>(b)))
                << ")\n";
      return 1;
    }
  }

  const std::string glyphType = height == 16 ? "Glyph8x16" : "Glyph8x8";
  const std::string function = height == 16 ? "VgaFont8x16" : "BitmapFont8x8";
  const std::string header = height == 16 ? "vga_font.h" : "bitmap_font_8x8.h";
  std::string out =
      "// Generated by durnax_font_tool from the host's console fonts. Do not edit.\n"
      "#include \"platform/draw/font/" +
      header +
      "\"\n\n"
      "namespace durnax {\n\n"
      "const std::array<" +
      glyphType + ", 256>& " + function +
      "() {\n"
      "  static constexpr std::array<" +
      glyphType + ", 256> kGlyphs = {{\n";
  char line[160];
  for (int b = 0; b < 256; ++b) {
    out += "      {{";
    for (int r = 0; r < height; ++r) {
      std::snprintf(line, sizeof line, "0x%02X%s", glyphs[b][r], r < height - 1 ? ", " : "");
      out += line;
    }
    std::snprintf(line, sizeof line, "}},  // 0x%02X\n", b);
    out += line;
  }
  out += "  }};\n  return kGlyphs;\n}\n\n}  // namespace durnax\n";

  std::string error;
  if (!durnax::WriteGeneratedSource(argv[2], out, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}

#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

// A string the graphics screen drew in the 8x8 font: the screen position of its first
// glyph's top-left pixel, its colour and its code page 437 bytes.
struct DrawnText {
  int x = 0;
  int y = 0;
  std::uint8_t colour = 15;
  std::string text;
  bool operator==(const DrawnText&) const = default;
};

// The 8x8 texts on the graphics screen, oldest first, so that a frontend that cannot show
// the pixels legibly can show them as text. What the picture has since drawn over a text
// is not tracked here: a frontend checks a text's glyphs against the pixels before it shows
// it, which also brings a text back when a window that covered it is taken away.
class DrawnTexts {
 public:
  // A text replaces every older one whose glyph cells it covers whole and that `shown`
  // says the picture no longer shows (a value drawn anew; not a line of blanks drawn over
  // a text, which leaves its pixels). Texts it covers in part stay (a hot key drawn over
  // its caption's first letter).
  template <typename Shown>
  void add(int x, int y, std::uint8_t colour, std::string_view text, Shown shown) {
    if (text.empty()) return;
    std::erase_if(items_, [&](const DrawnText& old) {
      return covers(x, y, text.size(), old) && !shown(old);
    });
    append(x, y, colour, text);
  }
  // Removes the texts for which `shown` says the picture no longer shows them.
  template <typename Shown>
  void prune(Shown shown) {
    if (std::erase_if(items_, [&](const DrawnText& t) { return !shown(t); }) > 0) ++version_;
  }
  void clear();
  const std::vector<DrawnText>& items() const { return items_; }
  // Counts every change, so a frontend can tell whether it must look again.
  std::uint64_t version() const { return version_; }

  // Above this many, the drawing library drops the texts the picture no longer shows.
  static constexpr std::size_t kPruneAbove = 256;
  // Never more than this many; the oldest go.
  static constexpr std::size_t kMaxTexts = 1024;

 private:
  static bool covers(int x, int y, std::size_t length, const DrawnText& old);
  void append(int x, int y, std::uint8_t colour, std::string_view text);

  std::vector<DrawnText> items_;
  std::uint64_t version_ = 0;
};

}  // namespace durnax

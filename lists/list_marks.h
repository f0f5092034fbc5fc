#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace durnax {

// Bytes inside list lines that mark regions and fields. They occupy no screen column. A
// field runs from an opening field mark to the next field mark; the opening mark gives its
// type.
namespace list_mark {
constexpr std::uint8_t kHighlight = 0x9B;  // shown in the highlight attribute on the current line
constexpr std::uint8_t kAccent = 0x7E;     // "~": drawn in the accent colour
constexpr std::uint8_t kEditField = 0x9C;  // typing on it opens the line editor
constexpr std::uint8_t kPickField = 0x9D;  // Enter returns its text
constexpr std::uint8_t kKeyField = 0x9E;   // a typed character is returned at once
}  // namespace list_mark

constexpr bool IsFieldMark(std::uint8_t b) {
  return b == list_mark::kEditField || b == list_mark::kPickField || b == list_mark::kKeyField;
}
constexpr bool IsListMark(std::uint8_t b) {
  return IsFieldMark(b) || b == list_mark::kHighlight || b == list_mark::kAccent;
}

// Fields of a line, or of its first `prefix` bytes: an opening mark without its closing
// one still counts.
int FieldCount(std::string_view line);
int FieldCount(std::string_view line, std::size_t prefix);

// The screen columns a line takes: every byte but the marks.
int ShownColumns(std::string_view line);

// Where field n (from 1) lies: `column` counts screen columns from the line's first one
// (0-based), `markAt` is the byte index of its opening mark. A field without a closing
// mark runs to the end of the line.
struct FieldPlace {
  bool found = false;
  int column = 0;
  int width = 0;
  std::uint8_t type = 0;
  std::size_t markAt = 0;
};
FieldPlace LocateField(std::string_view line, int field);

// The line as the screen shows it: every mark removed.
std::string ShownCharacters(std::string_view line);

}  // namespace durnax

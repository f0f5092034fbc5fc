/*
 * Walks a list line's bytes to count fields, screen columns and field positions. Every field mark
 * counts, of any type, and the marks alternate between opening and closing a field. Highlight and
 * accent marks take no screen column.
 */
#include "lists/list_marks.h"

namespace durnax {

int FieldCount(std::string_view line) {
  return FieldCount(line, line.size());
}

int FieldCount(std::string_view line, std::size_t prefix) {
  int marks = 0;
  for (std::size_t i = 0; i < prefix && i < line.size(); ++i)
    if (IsFieldMark(static_cast<std::uint8_t>(line[i]))) ++marks;
  // An odd number of marks means the last field is open, and the rounding up counts it: three
  // marks give (3 + 1) / 2 = 2 fields.
  return (marks + 1) / 2;
}

int ShownColumns(std::string_view line) {
  int columns = 0;
  for (char c : line)
    if (!IsListMark(static_cast<std::uint8_t>(c))) ++columns;
  return columns;
}

FieldPlace LocateField(std::string_view line, int field) {
  FieldPlace place;
  if (field < 1) return place;
  // Field n opens at the (2n - 1)th field mark: field 2 opens at mark 3, because marks 1 and 2
  // open and close field 1.
  const int opening = 2 * field - 1;
  int marks = 0;
  int column = 0;
  bool inside = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(line[i]);
    if (IsFieldMark(b)) {
      ++marks;
      if (marks == opening) {
        place.found = true;
        place.column = column;
        place.type = b;
        place.markAt = i;
        inside = true;
      } else if (inside) {
        place.width = column - place.column;
        return place;
      }
      continue;
    }
    if (b == list_mark::kHighlight || b == list_mark::kAccent) continue;
    ++column;
  }
  if (inside) place.width = column - place.column;
  return place;
}

std::string ShownCharacters(std::string_view line) {
  std::string shown;
  for (char c : line)
    if (!IsListMark(static_cast<std::uint8_t>(c))) shown += c;
  return shown;
}

}  // namespace durnax

/*
 * Scans each mask line for fields. For each letter it records in a 32-entry table the line, the
 * field number and the letter's position, then blanks the letter so that the form shows an empty
 * field. Each malformed field adds a text naming its line.
 */
#include "lists/mask_fields.h"

#include "lists/list_marks.h"

namespace durnax {
namespace {

constexpr std::uint8_t kFirstLetter = 'A';
constexpr std::uint8_t kLastLetter = 'A' + kMaskLetters - 1;
// The table holds a line in a byte.
constexpr std::size_t kTableLines = 256;

std::string LineName(std::size_t i) {
  return "line " + std::to_string(i);
}

}  // namespace

MaskScan ScanMaskLines(std::vector<std::string>& lines) {
  MaskScan scan;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    int field = 0;
    std::size_t at = 0;
    while (at < line.size()) {
      const auto mark = static_cast<std::uint8_t>(line[at]);
      if (!IsFieldMark(mark)) {
        ++at;
        continue;
      }
      ++field;
      const std::size_t letterAt = at + 1;
      // The search for the close looks for the same byte as the opening mark. A field opened by an
      // edit mark ends only at the next edit mark; another kind of mark in between is reported
      // further down.
      const std::size_t close = line.find(static_cast<char>(mark), letterAt);
      // There is no letter when the opening mark is the last byte of the line, or when the closing
      // mark follows it directly.
      const auto letter = letterAt < line.size() && letterAt != close
                              ? static_cast<std::uint8_t>(line[letterAt])
                              : std::uint8_t{0};
      if (i >= kTableLines) {
        scan.faults.push_back(LineName(i) + ": a field beyond the lines a table can name");
      } else if (letter >= kFirstLetter && letter <= kLastLetter) {
        MaskField& entry = scan.table[letter - kFirstLetter];
        // A letter given twice is reported, and the later field replaces the entry.
        if (entry.present())
          scan.faults.push_back(LineName(i) + ": letter " + static_cast<char>(letter) +
                                " given twice");
        // The position is 1-based so that it is never zero for a present letter: a mark at byte 2
        // puts its letter at byte 3, giving position 4.
        entry = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(field),
                 static_cast<std::uint8_t>(letterAt + 1), 0};
        line[letterAt] = ' ';
      } else {
        scan.faults.push_back(LineName(i) + ": field " + std::to_string(field) + " has no letter");
      }
      if (close == std::string::npos) {
        scan.faults.push_back(LineName(i) + ": field " + std::to_string(field) +
                              " has no closing mark");
        // Without a closing mark the rest of the line cannot be split into fields, so scanning
        // moves on to the next line.
        break;
      }
      for (std::size_t k = letterAt; k < close; ++k)
        if (IsFieldMark(static_cast<std::uint8_t>(line[k])))
          scan.faults.push_back(LineName(i) + ": field " + std::to_string(field) +
                                " holds another field mark");
      // Scanning resumes after the closing mark so that the closing mark does not open a field of
      // its own.
      at = close + 1;
    }
  }
  return scan;
}

}  // namespace durnax

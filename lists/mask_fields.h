#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace durnax {

// A screen mask names each of its fields by a letter, the first character inside the field:
// "A" is letter 0 and so on up to "`" (code 96), letter 31.
inline constexpr int kMaskLetters = 32;
constexpr int MaskLetter(char letter) {
  return letter - 'A';
}
constexpr char MaskLetterName(int letter) {
  return static_cast<char>('A' + letter);
}

// Where the field of one letter lies: the mask line (item index of the list), its field
// number within that line as the selection list counts fields, and the 1-based position of
// the letter in the line text. All zero for a letter the mask does not hold.
struct MaskField {
  std::uint8_t line = 0;
  std::uint8_t field = 0;
  std::uint8_t position = 0;
  std::uint8_t reserved = 0;

  bool present() const { return position != 0; }
  bool operator==(const MaskField&) const = default;
};
using MaskFieldTable = std::array<MaskField, kMaskLetters>;

// What reading a mask found: where each letter's field lies, and what in the mask is not as
// a form needs it (a field without closing mark or letter, a letter given twice, a field
// holding another field mark), one text per fault naming the line.
struct MaskScan {
  MaskFieldTable table{};
  std::vector<std::string> faults;
};

// Reads the fields of mask lines and blanks their letters in place.
MaskScan ScanMaskLines(std::vector<std::string>& lines);

}  // namespace durnax

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/dos_date_time.h"
#include "platform/real6/real6.h"

namespace durnax {

// Exactly `width` characters with as many decimals as fit ("2.500000" for (2.5, 8)).
std::string FormatReal(const Real6& value, int width);
// FormatReal without trailing zeros behind the point and without leading blanks.
std::string FormatRealCompact(const Real6& value, int width);
// A value whose whole part does not fit a field, right-aligned in `width` characters as
// d.ddE7 with as many digits as fit; `width` "*" when not even "dE7" fits.
std::string ExponentText(const Real6& value, int width);
// FormatReal for a field that must not grow: a whole part wider than the field goes to
// exponent form, so that the field never shows a number of another magnitude.
std::string FormatRealInField(const Real6& value, int width);

std::string ByteToHex(std::uint8_t value);
std::string ByteToBinary(std::uint8_t value);
// The last `digits` (1..8) of the eight hexadecimal digits of value.
std::string LongToHex(std::uint32_t value, int digits);
// 0..15 for a hexadecimal digit, 17 for any other character.
std::uint8_t HexDigitValue(char ch);

// Parsed input: `error` is 0 when the text was good, else the position (from 1) of a bad
// character, or 1 for a bad length.
struct ParsedLong {
  std::uint32_t value = 0;
  std::uint16_t error = 0;
};
struct ParsedWord {
  std::uint16_t value = 0;
  std::uint16_t error = 0;
};
// Every hexadecimal digit enters the value; error is the last bad position, 1 when empty.
ParsedLong ParseHexLong(std::string_view text);
// Stops at the first bad character; an empty text is 0 without error.
ParsedWord ParseHexWord(std::string_view text);
// 1 to 16 binary digits; every digit enters the value, error is the last bad position.
ParsedWord ParseBinaryWord(std::string_view text);

// "07.03.1998  09:05": 17 characters. The current date and time come from the machine
// (Machine::dateTime), so that a run on virtual time writes the same text every time.
std::string DateTimeText(const DosDateTime& t);

// Blanks (code 32 only) removed at the start, and for Trim also at the end.
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
// The first word of `line`. Tab, ",", ":", ";" and "=" in the line become blanks and
// leading blanks are dropped; the line keeps what follows the first blank after the word
// (or becomes empty).
std::string NextToken(std::string& line);

// Letters a..z to A..Z; every other byte, those above 127 included, stays.
std::string UpperText(std::string_view text);

}  // namespace durnax

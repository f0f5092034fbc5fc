/*
 * Converts between numbers and the text the screen shows or reads, and tidies that text.
 * FormatReal sizes a fixed-point rendering to a width. FormatRealInField falls back to
 * ExponentText when the whole part alone overflows the width, and FormatRealCompact strips the
 * padding and trailing zeros. The hex and binary helpers work in both directions, and the parsers
 * report a 1-based error position. The text helpers trim, split off tokens and upper-case, and
 * none of the functions keeps any state between calls.
 */
#include "ui/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/bytes/cp437.h"
#include "platform/real6/number_format.h"

namespace durnax {

namespace {

// Maps a nibble 0..15 to its upper-case digit.
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Any result above 15 marks a non-digit, since the parsers test d > 15.
constexpr std::uint8_t kNoDigit = 17;

}  // namespace

std::string FormatReal(const Real6& real, int width) {
  // Exact: the double of a real is the real itself.
  const double value = real.toDouble();
  // A negative width counts as 0.
  width = std::max(width, 0);
  const double whole = std::trunc(value);
  // A value without a fraction takes the integer path with zero decimals requested.
  if (value - whole == 0.0) return RealText(whole, width, 0);
  const double a = std::fabs(value);
  int before = 1;
  // Characters before the point, capped at 5; for example, 123.4 gives 3.
  if (a >= 10) before = a > 10000 ? 5 : a > 1000 ? 4 : a > 100 ? 3 : 2;
  if (value < 0) ++before;
  // No room for a decimal: the value rounded to an integer.
  const int decimals = width - before - 1;
  std::string s = RealText(value, 0, std::max(decimals, 0));
  if (s.size() > static_cast<std::size_t>(width)) {
    // Cut surplus decimals only: the integer part of a large value is never cut, which
    // would show another number.
    const std::size_t point = s.find('.');
    // Keep the larger of the width and the point's position, so only digits behind the point are
    // lost; an integer part longer than the width stays whole and the result outgrows the width.
    const std::size_t keep =
        std::max(static_cast<std::size_t>(width), point == std::string::npos ? s.size() : point);
    s.resize(keep);
    // A cut that ends right at the point drops it, so "123456." becomes "123456".
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s.size() < static_cast<std::size_t>(width)) {
    // Right-aligns a short result with leading blanks.
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  }
  return s;
}

std::string ExponentText(const Real6& value, int width) {
  const auto room = static_cast<std::size_t>(std::max(width, 0));
  const double x = value.toDouble();
  char text[32];
  // Tries 3, 2, 1, then 0 mantissa decimals and keeps the first form that fits.
  for (int digits = 3; digits >= 0; --digits) {
    std::snprintf(text, sizeof text, "%.*E", digits, x);
    const std::string s = text;
    // Exponents as the screen has room for: "E+08" -> "E8".
    const std::size_t e = s.find('E');
    // atoi drops the sign "+" and leading zeros but keeps "-": "E+08" becomes "E8" and "E-05"
    // becomes "E-5".
    const std::string shown = s.substr(0, e) + "E" + std::to_string(std::atoi(s.c_str() + e + 1));
    // Example: 123456789 in width 6 gives "1.235E8" (7 characters, too long), then "1.23E8", which
    // fits.
    if (shown.size() <= room) return std::string(room - shown.size(), ' ') + shown;
  }
  return std::string(room, '*');
}

std::string FormatRealInField(const Real6& value, int width) {
  std::string s = FormatReal(value, width);
  // FormatReal only outgrows the width when the integer part does not fit, which is the case that
  // needs exponent form.
  if (s.size() <= static_cast<std::size_t>(std::max(width, 0))) return s;
  return ExponentText(value, width);
}

std::string FormatRealCompact(const Real6& value, int width) {
  std::string s = FormatReal(value, width);
  const std::size_t point = s.find('.');
  // Zeros are stripped only when a point is present, so "100" keeps its zeros while "2.500000"
  // becomes "2.5".
  if (point != std::string::npos && point >= 1) {
    while (!s.empty() && s.back() == '0') s.pop_back();
  }
  return TrimLeft(s);
}

std::string ByteToHex(std::uint8_t value) {
  // The high nibble comes first: 0xA7 gives "A7".
  return {kHexDigits[value >> 4], kHexDigits[value & 0x0F]};
}

std::string ByteToBinary(std::uint8_t value) {
  // The most significant bit comes first: 5 gives "00000101".
  std::string s(8, '0');
  for (int bit = 0; bit < 8; ++bit) {
    if (value & (0x80 >> bit)) s[bit] = '1';
  }
  return s;
}

std::string LongToHex(std::uint32_t value, int digits) {
  std::string s(8, '0');
  // Fills from the right and stops once the value is 0, because the remaining places already hold
  // '0'.
  for (int i = 7; i >= 0 && value != 0; --i, value >>= 4) s[i] = kHexDigits[value & 0x0F];
  digits = std::clamp(digits, 1, 8);
  // Example: 0x1234 with 2 digits gives "34".
  return s.substr(static_cast<std::size_t>(8 - digits));
}

std::uint8_t HexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<std::uint8_t>(ch - '0');
  if (ch >= 'A' && ch <= 'F') return static_cast<std::uint8_t>(ch - 'A' + 10);
  if (ch >= 'a' && ch <= 'f') return static_cast<std::uint8_t>(ch - 'a' + 10);
  return kNoDigit;
}

ParsedLong ParseHexLong(std::string_view text) {
  ParsedLong out;
  out.error = text.empty() ? 1 : 0;
  // A bad character is skipped and later digits still count: "1G2" gives 0x12 with error 2. More
  // than eight digits wrap modulo 2^32.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t d = HexDigitValue(text[i]);
    if (d > 15) {
      out.error = static_cast<std::uint16_t>(i + 1);
    } else {
      out.value = out.value * 16 + d;
    }
  }
  return out;
}

ParsedWord ParseHexWord(std::string_view text) {
  ParsedWord out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t d = HexDigitValue(text[i]);
    if (d > 15) {
      out.error = static_cast<std::uint16_t>(i + 1);
      // The value keeps the digits before the bad one: "12Z4" gives 0x12 with error 3.
      break;
    }
    out.value = static_cast<std::uint16_t>(out.value * 16 + d);
  }
  return out;
}

ParsedWord ParseBinaryWord(std::string_view text) {
  ParsedWord out;
  // A bad length gives error 1, but a bad character found later overwrites it with its own
  // position.
  out.error = (text.empty() || text.size() > 16) ? 1 : 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '0' || text[i] == '1') {
      out.value = static_cast<std::uint16_t>((out.value << 1) | (text[i] - '0'));
    } else {
      out.error = static_cast<std::uint16_t>(i + 1);
    }
  }
  return out;
}

std::string DateTimeText(const DosDateTime& t) {
  auto two = [](int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
  };
  std::string year = std::to_string(t.year);
  // Pads the year to four digits: 98 gives "0098".
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return two(t.day) + "." + two(t.month) + "." + year + "  " + two(t.hour) + ":" + two(t.minute);
}

std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A text made only of blanks gives an empty string.
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string Trim(std::string_view text) {
  std::string s = TrimLeft(text);
  // After TrimLeft, s is either empty or starts with a non-blank; on empty, npos + 1 wraps to 0
  // and the erase leaves it empty.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string NextToken(std::string& line) {
  for (char& ch : line) {
    // Example: "A=1,B" becomes "A 1 B", which gives the word "A" and leaves "1 B" in the line.
    if (ch == '\t' || ch == ',' || ch == ':' || ch == ';' || ch == '=') ch = ' ';
  }
  line = TrimLeft(line);
  const std::size_t blank = line.find(' ');
  std::string word;
  if (blank == std::string::npos) {
    word = std::move(line);
    // A moved-from string has an unspecified value, so the line is cleared explicitly.
    line.clear();
  } else {
    word = line.substr(0, blank);
    // Only the one blank after the word is removed; any further blanks are dropped by the next
    // call's TrimLeft.
    line.erase(0, blank + 1);
  }
  return word;
}

std::string UpperText(std::string_view text) {
  std::string s(text);
  for (char& ch : s) ch = UpperAscii(ch);
  return s;
}

}  // namespace durnax

/*
 * Turns the text typed into one of a parameter line's five value fields into the raw word to
 * write. EnteredParameterValue trims the text and passes it to the parser for its field. Physical
 * and decimal entries apply only to numeric formats and must fit them. Hex takes up to four
 * digits, and the byte fields splice one byte into the current value.
 */
#include "editors/parameter_entry.h"

#include <string>

#include "config/physical_values.h"
#include "platform/real6/decimal_text.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr std::size_t kHexDigits = 4;
constexpr std::uint16_t kByteMax = 0xFF;

bool Numeric(const FormatDef& f) {
  // FromDecimal's ranges treat type 0 as signed and type 1 as unsigned; other types accept only
  // hex and binary entry.
  return f.valueType == 0 || f.valueType == 1;
}

std::optional<std::uint16_t> FromPhysical(const Configuration& c, int number,
                                          const std::string& text) {
  Real6 physical;
  if (!Numeric(ParameterFormat(c, number)) || !ParseDecimalReal(text, physical))
    return std::nullopt;
  std::uint16_t raw = 0, error = 0;
  PhysicalToRaw(c, physical, number, ValueTable::Parameter, raw, error);
  if (error != 0) return std::nullopt;
  return raw;
}

std::optional<std::uint16_t> FromDecimal(const Configuration& c, int number,
                                         const std::string& text) {
  const FormatDef& f = ParameterFormat(c, number);
  long value = 0;
  if (!Numeric(f) || !ParseDecimalInteger(text, value)) return std::nullopt;
  // For type 0, "-1" becomes 0xFFFF; "40000" fits type 1 as 0x9C40 but is refused for type 0.
  const bool fits =
      f.valueType == 0 ? (value >= -32768 && value <= 32767) : (value >= 0 && value <= 65535);
  if (!fits) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned long>(value) & 0xFFFF);
}

std::optional<std::uint16_t> FromHex(const std::string& text) {
  // More than four digits would not fit the word; the parser would drop the top ones.
  if (text.empty() || text.size() > kHexDigits) return std::nullopt;
  const ParsedWord w = ParseHexWord(text);
  if (w.error != 0) return std::nullopt;
  return w.value;
}

// A byte in binary; more than eight digits would lose their top bits in the byte.
std::optional<std::uint8_t> FromBinaryByte(const std::string& text) {
  const ParsedWord w = ParseBinaryWord(text);
  if (w.error != 0 || w.value > kByteMax) return std::nullopt;
  return static_cast<std::uint8_t>(w.value);
}

}  // namespace

std::optional<std::uint16_t> EnteredParameterValue(const Configuration& c, int number, int field,
                                                   std::string_view text) {
  // Checked before the table is read, so a bad number never indexes parameterDefs.
  if (number < 0 || number >= Configuration::kParameters) return std::nullopt;
  const std::string t = Trim(text);
  const std::uint16_t current = c.parameterDefs[number].value;
  switch (field) {
    case parameter_field::kPhysical:
      return FromPhysical(c, number, t);
    case parameter_field::kDecimal:
      return FromDecimal(c, number, t);
    case parameter_field::kHex:
      return FromHex(t);
    case parameter_field::kHighByte: {
      const auto b = FromBinaryByte(t);
      if (!b) return std::nullopt;
      // With a current value of 0x1234 and "11110000" typed, the high byte field gives 0xF034 and
      // the low byte field gives 0x12F0.
      return static_cast<std::uint16_t>((*b << 8) | (current & 0x00FF));
    }
    case parameter_field::kLowByte: {
      const auto b = FromBinaryByte(t);
      if (!b) return std::nullopt;
      return static_cast<std::uint16_t>((current & 0xFF00) | *b);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace durnax

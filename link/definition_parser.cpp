/*
 * Fills the configuration's variable, parameter and format tables and its error texts from the
 * converter's text replies. ParseDefinitions cuts a payload into marker-led fields and hands each
 * to StoreDefinitionField. That function picks its entry from LinkState: definitionTable is set by
 * the caller, and definitionNumber is reset to 0 here and changed only by '#' fields. So fields
 * before any '#' go to entry 0. ApplyFormatDefaults reads the stored factors, so it gives current
 * defaults only after parsing.
 */
#include "link/definition_parser.h"

#include <algorithm>
#include <string>

#include "config/configuration.h"
#include "link/link_state.h"
#include "platform/real6/decimal_text.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr std::string_view kMarkers = "#@^$![*:&";
constexpr std::size_t kNameLength = 16;
constexpr std::size_t kUnitLength = 8;
constexpr std::size_t kErrorTextLength = 16;
constexpr int kSpareFormat = Configuration::kFormats - 1;

bool IsMarker(char ch) {
  return kMarkers.find(ch) != std::string_view::npos;
}
bool KeepsBlanks(char marker) {
  return marker == '@' || marker == '^';
}

long IntegerOr(std::string_view text, long fallback) {
  long v = 0;
  return ParseDecimalInteger(text, v) ? v : fallback;
}

Real6 RealOr(std::string_view text, const Real6& fallback) {
  Real6 v;
  return ParseDecimalReal(text, v) ? v : fallback;
}

// Out-of-range numbers fall to a spare entry: variables and parameters go to 0, any other table
// goes to the last format entry. So "#-1" selects variable 0 but the spare format.
std::int16_t SelectEntry(int table, long number) {
  switch (table) {
    case kVariableTable:
      return static_cast<std::int16_t>(number >= 0 && number < Configuration::kVariables ? number
                                                                                         : 0);
    case kParameterTable:
      return static_cast<std::int16_t>(number >= 0 && number < Configuration::kParameters ? number
                                                                                          : 0);
    default:
      return static_cast<std::int16_t>(number >= 0 && number <= kSpareFormat ? number
                                                                             : kSpareFormat);
  }
}

// A factor that can be divided by: 0, also from values too small for the real type, is
// taken as 1.
Real6 UsableFactor(const Real6& f) {
  return f.isZero() ? Real6(1) : f;
}

}  // namespace

void ParseDefinitions(Configuration& c, LinkState& l, std::string_view payload) {
  l.definitionNumber = 0;
  char marker = 0;
  std::string field;
  for (char ch : payload) {
    if (ch == '\0') continue;
    if (IsMarker(ch)) {
      // The previous field is handed on when the next marker begins. "#3@Oil temp$2" gives "3",
      // "Oil temp" and "2".
      if (marker) StoreDefinitionField(c, l, field, marker);
      marker = ch;
      field.clear();
      continue;
    }
    // Bytes before the first marker belong to no field.
    if (!marker) continue;
    if (ch == ' ' && !KeepsBlanks(marker)) continue;
    field.push_back(ch);
  }
  if (marker) StoreDefinitionField(c, l, field, marker);
}

void StoreDefinitionField(Configuration& c, LinkState& l, std::string_view text, char marker) {
  // Empty fields change nothing, so "#" alone keeps the current entry.
  if (text.empty() || !IsMarker(marker)) return;
  const int table = l.definitionTable;
  const int n = l.definitionNumber;
  if (marker == '#') {
    // A number that does not parse selects entry 0.
    l.definitionNumber = SelectEntry(table, IntegerOr(text, 0));
    return;
  }
  VariableDef* variable = table == kVariableTable ? &c.variableDefs[n] : nullptr;
  ParameterDef* parameter = table == kParameterTable ? &c.parameterDefs[n] : nullptr;
  // This pointer ignores the table, so format fields in a variable or parameter reply write the
  // format entry with the same number.
  FormatDef* format = n >= 0 && n <= kSpareFormat ? &c.formatDefs[n] : nullptr;
  switch (marker) {
    case '@': {
      const std::string name(text.substr(0, kNameLength));
      if (variable) variable->name = name;
      if (parameter) parameter->name = name;
      break;
    }
    case '$': {
      const long v = IntegerOr(text, 0);
      // "$300" becomes the spare format; "$abc" parses as nothing and gives 0.
      const auto index = static_cast<std::uint8_t>(v >= 0 && v <= 255 ? v : kSpareFormat);
      if (variable) variable->formatIndex = index;
      if (parameter) parameter->formatIndex = index;
      break;
    }
    case '[': {
      // A non-numeric level becomes 2; a number outside 0..255 becomes 0.
      const long v = IntegerOr(text, 2);
      const auto level = static_cast<std::uint8_t>(v >= 0 && v <= 255 ? v : 0);
      if (variable) variable->accessLevel = level;
      if (parameter) parameter->accessLevel = level;
      break;
    }
    case '^':
      if (format) format->unit = std::string(text.substr(0, kUnitLength));
      break;
    case '!': {
      // Negative types are kept: like every type but 0 and 1 they mean "not a number". One
      // below the 16-bit range stays such a type instead of wrapping round to a number.
      const long v = IntegerOr(text, 0);
      if (format)
        format->valueType = static_cast<std::int16_t>(v <= 255 ? std::max(v, -32768L) : 0);
      break;
    }
    case '*':
      if (format) format->factor = UsableFactor(RealOr(text, 1));
      break;
    case ':': {
      const Real6 divisor = RealOr(text, 0);
      // ":4" gives a factor of 0.25. ":0" or a non-number gives 1, as does a reciprocal too small
      // to hold.
      if (format) format->factor = UsableFactor(divisor.isZero() ? Real6(1) : 1 / divisor);
      break;
    }
    case '&':
      // A non-numeric offset becomes 0.
      if (format) format->offset = RealOr(text, 0);
      break;
    default:
      break;
  }
}

void ApplyFormatDefaults(Configuration& c) {
  // Raw counts per physical unit above which a row applies; later rows override.
  struct Row {
    int above;
    int scaleMax;
    std::int16_t decimals;
  };
  static constexpr Row kRows[] = {{50, 400, 2}, {100, 200, 2}, {200, 100, 2},
                                  {400, 40, 3}, {4000, 5, 3},  {15000, 1, 4}};
  for (FormatDef& f : c.formatDefs) {
    Real6 scaleMax = f.defaultScaleMax;
    std::int16_t decimals = f.decimals;
    // A zero factor keeps the format's current defaults instead of dividing by it.
    if (!f.factor.isZero()) {
      const Real6 q = 1 / f.factor;
      if (q == 1) {
        scaleMax = 32000;
        decimals = 0;
      }
      // Every row is checked and the last one exceeded wins. A factor of 0.004 gives q = 250,
      // which passes 50, 100 and 200, so scaleMax is 100 with 2 decimals. A q below 50 other than
      // 1 keeps the current values.
      for (const Row& r : kRows) {
        if (q > r.above) {
          scaleMax = r.scaleMax;
          decimals = r.decimals;
        }
      }
    }
    f.defaultScaleMax = scaleMax;
    f.decimals = decimals;
    // A quarter of the scale maximum, e.g. 100 gives a step of 25.
    f.defaultStep = scaleMax / 4;
  }
}

void ParseErrorDefinitions(Configuration& c, std::string_view payload) {
  // Entry 0 is left for the "OK" set after the loop.
  for (std::size_t i = 1; i < c.errorTexts.size(); ++i) c.errorTexts[i].clear();
  long current = 0;
  std::string text;
  // Numbers outside the table are dropped together with their text.
  const auto store = [&] {
    if (current >= 0 && current < static_cast<long>(c.errorTexts.size()))
      c.errorTexts[current] = text;
  };
  for (char ch : payload) {
    if (ch == '#') {
      store();
      text.clear();
    } else if (ch == ',') {
      // "12,Overheat#" stores "Overheat" as text 12. A number that does not parse selects entry 0.
      current = IntegerOr(Trim(text), 0);
      text.clear();
    } else if (text.size() < kErrorTextLength) {
      text.push_back(ch);
    }
  }
  // Set after the loop, so a '#'-ended entry for number 0 does not remain.
  c.errorTexts[0] = "OK";
  // A payload ending in "#" has stored its last text already; storing the empty rest
  // would erase it.
  if (!text.empty()) store();
}

void FindErrorCodeVariable(Configuration& c) {
  // Scans from 1 without stopping, so the last match wins.
  for (int i = 1; i < Configuration::kVariables; ++i)
    if (UpperText(c.variableDefs[i].name) == "ERR_CODE")
      c.errorCodeVariable = static_cast<std::int16_t>(i);
}

}  // namespace durnax

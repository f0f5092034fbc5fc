#include "views/instrument_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/real6/number_format.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr std::size_t kBoxWidth = 8;
constexpr int kDeflectionLimit = 30000;

// The value with the real type's own precision, 11 significant digits, and a decimal tie
// nudged away from zero: 12345 x 0.001 is 12.34499999999995 in binary but 12.345 to the
// converter, and shows as 12.35. The nudge is far below the 11th digit, so it moves ties only.
double ShownValue(const Real6& value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10e", value.toDouble());
  double x = 0;
  std::from_chars(text, text + std::strlen(text), x);
  return x + x * 1e-14;
}

}  // namespace

int BarHeight(const Configuration& c, int v, std::int16_t raw) {
  const FormatDef& f = VariableFormat(c, v);
  Real6 count;
  if (f.valueType == 0)
    count = raw;
  else if (f.valueType == 1)
    count = static_cast<std::uint16_t>(raw);
  else
    return 0;
  const InstrumentScale& s = c.instrumentScale[v];
  Real6 h = (count - s.zeroCount) * s.unitsPerCount;
  h = std::clamp<Real6>(h, -kDeflectionLimit, kDeflectionLimit);
  return std::clamp(RoundToLong(h), 0, kBarFullHeight);
}

std::optional<BarBand> BarBandBetween(int base, int oldHeight, int newHeight) {
  if (newHeight > oldHeight) return BarBand{base - newHeight, base - oldHeight, 11};
  if (newHeight < oldHeight) return BarBand{base - oldHeight, base - newHeight - 1, 8};
  return std::nullopt;
}

std::string BoxValueText(const Real6& physical, bool decimals) {
  const double x = ShownValue(physical);
  std::string text;
  if (!decimals) {
    text = RealText(x, kBoxWidth, 0);
  } else {
    std::string t = Trim(RealText(x, 0, 3)).substr(0, kBoxWidth);
    const std::size_t dot = t.find('.');
    const int position = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;
    int places = 5 - position + (x < 0 ? 1 : 0);
    text = RealText(x, kBoxWidth, std::max(places, 0));
  }
  if (text.size() <= kBoxWidth) return text;
  // Too long: fewer decimals while the whole part fits, so that the value is rounded, not
  // cut; a whole part wider than the box goes to exponent form.
  const std::size_t whole = std::min(text.find('.'), text.size());
  if (whole <= kBoxWidth) {
    const int places = whole + 2 <= kBoxWidth ? static_cast<int>(kBoxWidth - whole - 1) : 0;
    text = RealText(x, kBoxWidth, places);
    if (text.size() <= kBoxWidth) return text;
  }
  return ExponentText(physical, static_cast<int>(kBoxWidth));
}

}  // namespace durnax

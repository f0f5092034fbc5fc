/*
 * Converts between times kept in 0.1 ms ticks and the text shown for them in one of four units.
 * TimeText truncates to whole milliseconds and then to the unit, giving a plain number for units 0
 * and 1 and an "a:b" pair for units 2 and 3. ParseTimeText accepts either a decimal number in the
 * unit or two integer tokens, and stores a result only when it fits 32 bits.
 */
#include "diagram/time_text.h"

#include <array>
#include <cstdint>

#include "platform/real6/decimal_text.h"
#include "platform/real6/number_format.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

constexpr std::array<std::string_view, 4> kUnitNames{" ms ", "sec", "min", "hour"};

// Times are kept in 0.1 ms in 32 bits; 56 hours is the longest that fits.
constexpr int kMaxHours = 56;

std::string Pair(std::int32_t a, std::int32_t b) {
  return std::to_string(a) + ":" + std::to_string(b);
}

// A result beyond 32 bits would wrap into another time: such input leaves the time alone.
void SetTime(std::int32_t& time, std::int64_t value) {
  if (value >= INT32_MIN && value <= INT32_MAX) time = static_cast<std::int32_t>(value);
}

void SetRounded(std::int32_t& time, const Real6& value) {
  if (value >= Real6(INT32_MIN) && value <= Real6(INT32_MAX)) time = RoundToLong(value);
}

}  // namespace

std::string_view TimeUnitName(int unit) {
  if (unit < 0 || unit >= static_cast<int>(kUnitNames.size())) return "";
  return kUnitNames[unit];
}

std::string TimeText(std::int32_t time, int unit, int width) {
  // The 0.1 ms digit is dropped first. For example, 123456 ticks is 12345 ms, which unit 2 shows
  // as 0:12.
  const std::int32_t ms = time / 10;
  switch (unit) {
    case 0:
      return IntText(ms, width);
    case 1:
      return RealText(Real6(ms) / Real6(1000), width, 1);
    case 2: {
      const std::int32_t s = ms / 1000;
      return Pair(s / 60, s % 60);
    }
    case 3: {
      // Unit 3 shows hours and minutes: 5400000 ms is 90 min, shown as 1:30.
      const std::int32_t m = ms / 60000;
      return Pair(m / 60, m % 60);
    }
    default:
      return "error";
  }
}

void ParseTimeText(std::string_view text, std::int32_t& time, int unit) {
  Real6 r;
  if (ParseDecimalReal(Trim(text), r)) {
    switch (unit) {
      case 0:
        SetRounded(time, r * Real6(10));
        break;
      case 1:
        SetRounded(time, r * Real6(10000));
        break;
      case 2:
        SetRounded(time, r * Real6(60) * Real6(10000));
        break;
      case 3:
        // Hours at or above kMaxHours leave the time unchanged.
        if (r < Real6(kMaxHours)) SetRounded(time, r * Real6(3600) * Real6(10000));
        break;
      default:
        break;
    }
    return;
  }
  std::string line(text);
  std::int32_t a = 0, b = 0;
  // Both tokens must read as integers; otherwise the time stays as it was.
  if (!ParseDecimalInteger(NextToken(line), a) || !ParseDecimalInteger(NextToken(line), b)) return;
  // A second part of 60 or more counts as 0, so in unit 2 the pair 1 and 75 reads as one minute,
  // 600000 ticks.
  if (b >= 60) b = 0;
  switch (unit) {
    case 0:
      SetTime(time, std::int64_t{a} * 10);
      break;
    case 1:
      // In unit 1 the second part counts milliseconds: a=2, b=5 gives 20050 ticks.
      SetTime(time, std::int64_t{a} * 10000 + std::int64_t{b} * 10);
      break;
    case 2:
      SetTime(time, (std::int64_t{a} * 60 + b) * 10000);
      break;
    case 3:
      if (a < kMaxHours) SetTime(time, (std::int64_t{a} * 3600 + std::int64_t{b} * 60) * 10000);
      break;
    default:
      break;
  }
}

}  // namespace durnax

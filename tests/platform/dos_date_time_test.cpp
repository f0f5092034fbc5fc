/*
 * Tests the calendar arithmetic that moves a DOS date and time forward by elapsed microseconds,
 * and the machine clock built on it. A Machine with a virtual clock starts at
 * Machine::kVirtualStart and advances only through delays. Two such machines delayed by the same
 * amount therefore report the same time, and ScreenLib seeds its random numbers from that time. A
 * Machine on the real clock reports the host's date instead.
 */
#include "platform/pc/dos_date_time.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/pc/machine.h"
#include "platform/pc/screen_lib.h"

namespace durnax {
namespace {

// Packs the fields into a tuple so that EXPECT_EQ compares and prints whole dates field by field.
auto Fields(const DosDateTime& t) {
  return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths);
}

TEST(DosDateTime, MovesOnAcrossDaysMonthsAndYears) {
  struct Case {
    DosDateTime start;
    Micros elapsed;
    DosDateTime expected;
  };
  // Millis(90'010) is 90.01 s, which lands on 08:01:30 plus one hundredth. The 16-hour case
  // reaches exactly midnight of the next day.
  const Case cases[] = {
      {{1999, 3, 1, 8, 0, 0, 0}, 0, {1999, 3, 1, 8, 0, 0, 0}},
      {{1999, 3, 1, 8, 0, 0, 0}, Millis(90'010), {1999, 3, 1, 8, 1, 30, 1}},
      {{1999, 3, 1, 8, 0, 0, 0}, 16LL * 3600 * kMicrosPerSecond, {1999, 3, 2, 0, 0, 0, 0}},
      {{2000, 2, 28, 23, 59, 59, 99}, Millis(10), {2000, 2, 29, 0, 0, 0, 0}},  // a leap day
      {{1999, 2, 28, 12, 0, 0, 0}, 24LL * 3600 * kMicrosPerSecond, {1999, 3, 1, 12, 0, 0, 0}},
      {{1999, 12, 31, 23, 0, 0, 0}, 2LL * 3600 * kMicrosPerSecond, {2000, 1, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fields(DateTimeAfter(c.start, c.elapsed)), Fields(c.expected)) << c.elapsed;
  }
}

TEST(DosDateTime, AVirtualTimeRunRepeatsItsDatesAndRandomNumbers) {
  MachineOptions options;
  options.clockMode = Clock::Mode::Virtual;
  Machine first(options), second(options);
  EXPECT_EQ(Fields(first.dateTime()), Fields(Machine::kVirtualStart));
  first.delayMs(61'000);
  // 61'000 ms after the 08:00:00 start is 08:01:01.
  EXPECT_EQ(Fields(first.dateTime()), Fields(DosDateTime{1999, 3, 1, 8, 1, 1, 0}));

  // Seeded from the time of day, as at start-up: the same moment gives the same numbers.
  second.delayMs(61'000);
  ScreenLib a(first), b(second);
  a.randomize();
  b.randomize();
  // Equal seeds must give equal sequences; five draws are compared.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.random(1000), b.random(1000));

  // In real time the date is the host's.
  Machine real{MachineOptions{}};
  // Only a lower bound is checked, since the exact year depends on the host clock.
  EXPECT_GE(real.dateTime().year, 2024);
}

}  // namespace
}  // namespace durnax

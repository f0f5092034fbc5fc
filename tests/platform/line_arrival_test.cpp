#include "platform/serial/line_arrival.h"

#include <gtest/gtest.h>

#include <vector>

namespace durnax {
namespace {

std::vector<Micros> Stamp(LineArrivalClock& clock, Micros now, std::size_t count) {
  std::vector<LineChar> chars(count);
  clock.stamp(now, chars, 0);
  std::vector<Micros> times;
  for (const LineChar& c : chars) times.push_back(c.time);
  return times;
}

TEST(LineArrivalClock, SpreadsAReadBackAtTheLinesRateAndQueuesWhatDoesNotFit) {
  LineArrivalClock clock;
  clock.setCharacterTime(1000);
  EXPECT_EQ(Stamp(clock, 0, 0), std::vector<Micros>{});
  // A read after a long pause: the characters came in one after another before it.
  EXPECT_EQ(Stamp(clock, 50000, 3), (std::vector<Micros>{48000, 49000, 50000}));
  // Soon after the previous read: never before it, and a character time apart.
  EXPECT_EQ(Stamp(clock, 50500, 1), (std::vector<Micros>{51000}));
  // A peer that wrote a whole frame at once: what does not fit arrives after the read.
  EXPECT_EQ(Stamp(clock, 53000, 4), (std::vector<Micros>{52000, 53000, 54000, 55000}));
  EXPECT_EQ(Stamp(clock, 53100, 1), (std::vector<Micros>{56000}));
  // An empty read says nothing came before it.
  EXPECT_EQ(Stamp(clock, 90000, 0), std::vector<Micros>{});
  EXPECT_EQ(Stamp(clock, 90200, 2), (std::vector<Micros>{90001, 91001}));
}

TEST(LineArrivalClock, APeerFasterThanItsLineFallsBehindOnlySoFar) {
  LineArrivalClock clock;
  clock.setCharacterTime(100);
  const std::size_t many = 3 * LineArrivalClock::kBacklogCharacters;
  const std::vector<Micros> times = Stamp(clock, 0, many);
  const Micros latest = LineArrivalClock::kBacklogCharacters * 100;
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_LE(times[i - 1], times[i]);
    EXPECT_LE(times[i], latest);
  }
}

}  // namespace
}  // namespace durnax

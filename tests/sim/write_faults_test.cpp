// The simulator's faults for the writes of a job: parameters whose writes it ignores, and a
// converter that falls silent for good after some writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_options.h"
#include "sim_fixture.h"

namespace durnax::sim {
namespace {

using namespace testing;

TEST(SimWriteFaultOptions, ParsedOrRefusedAsAWhole) {
  const struct {
    const char* list;
    bool ok;
    std::vector<int> refused;
    std::uint32_t silentAfter;
  } cases[] = {
      {"refuse-writes=7", true, {7}, 0},
      {"refuse-writes=7+22+600,silent-after-writes=3", true, {7, 22, 600}, 3},
      {"refuse-writes=0", false, {}, 0},
      {"refuse-writes=601", false, {}, 0},
      {"refuse-writes=7+", false, {}, 0},
      {"refuse-writes=", false, {}, 0},
      {"silent-after-writes=-1", false, {}, 0},
      {"silent-after-writes=x", false, {}, 0},
  };
  for (const auto& c : cases) {
    SimOptions o;
    std::string error;
    // Numbers in refuse-writes lie in 1..600, joined by '+', with no empty item, and
    // silent-after-writes takes a non-negative integer. On any bad item the call returns false,
    // sets the error and leaves both options at their defaults.
    EXPECT_EQ(ParseSimOptionList(o, c.list, error), c.ok) << c.list;
    EXPECT_EQ(o.refusedWrites, c.refused) << c.list;
    EXPECT_EQ(o.silentAfterWrites, c.silentAfter) << c.list;
    EXPECT_EQ(error.empty(), c.ok) << c.list;
  }
}

class SimWriteFaults : public ::testing::Test {
 protected:
  void start(const std::string& options) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptionList(o, options, error)) << error;
    line = std::make_unique<ConverterLine>(ShippedDescription(), o, 0);
  }
  void write(int n, std::uint16_t raw) {
    // Write command 0xFE with the number's high byte fixed at 0, so n must be below 256, then the
    // value low byte first.
    Exchange(*line, now,
             {0x1B, 0xFE, static_cast<std::uint8_t>(n), 0, static_cast<std::uint8_t>(raw),
              static_cast<std::uint8_t>(raw >> 8)});
  }
  // The parameter frames that answer a read of parameter n.
  std::size_t answers(int n) {
    std::size_t count = 0;
    // Counts parameter frames whose data[0] matches n; the header bits for numbers above 255 are
    // not checked.
    for (const Frame& f : Exchange(*line, now, {0x1B, 0xFC, static_cast<std::uint8_t>(n), 0}))
      count += f.header >= 252 && f.data.size() >= 2 && f.data[0] == n;
    return count;
  }
  std::unique_ptr<ConverterLine> line;
  Micros now = 0;
};

TEST_F(SimWriteFaults, RefusedParametersKeepTheirValueOthersTakeIt) {
  start("refuse-writes=1+3");
  // Parameter 2 takes 300, while 1 and 3 keep their values.
  for (const auto& [n, raw, kept] : {std::tuple{1, 800, true}, {2, 300, false}, {3, 100, true}}) {
    const std::uint16_t before = line->converter().parameterValue(n);
    write(n, static_cast<std::uint16_t>(raw));
    EXPECT_EQ(line->converter().parameterValue(n), kept ? before : raw) << n;
  }
}

TEST_F(SimWriteFaults, SilentForGoodAfterTheGivenWrites) {
  start("silent-after-writes=2");
  write(1, 700);
  EXPECT_GT(answers(1), 0u);
  write(2, 200);  // taken, but nothing is heard any more
  EXPECT_EQ(line->converter().parameterValue(2), 200);
  // Sixty seconds later a read still draws no answer, and ten more seconds of line produce no
  // characters at all.
  now += Millis(60'000);
  EXPECT_EQ(answers(2), 0u);
  std::vector<TimedChar> chars;
  line->produceUntil(now + Millis(10'000), chars);
  EXPECT_TRUE(chars.empty());
}

}  // namespace
}  // namespace durnax::sim

#include "views/controller_load.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "tests/harness/link_fixture.h"
#include "tests/views/graphics_reference.h"

namespace durnax {
namespace {

using testing::GraphicsReference;
using testing::LinkFixture;
using testing::ScriptedLine;

// A reply with the actual and maximum counts of row 0 and the rest 0.
std::vector<std::uint8_t> Reply(std::uint16_t actual, std::uint16_t maximum, int bytes = 64) {
  std::vector<std::uint8_t> r(static_cast<std::size_t>(bytes), 0);
  r[0] = static_cast<std::uint8_t>(actual);
  r[1] = static_cast<std::uint8_t>(actual >> 8);
  r[32] = static_cast<std::uint8_t>(maximum);
  r[33] = static_cast<std::uint8_t>(maximum >> 8);
  return r;
}

// The screen on a line whose converter gives these replies to the load query, one each, and
// then stays silent.
class ControllerLoadTest : public ::testing::Test {
 protected:
  ControllerLoadTest()
      : f([this](ScriptedLine& line) {
          line.respond = [this](const std::string& command, Micros end) {
            std::vector<LineChar> none;
            if (command != std::string("\x1B\xEE\x02") || replies.empty()) return none;
            auto reply = ScriptedLine::LongReply(end, 0xEE, replies.front());
            replies.pop_front();
            return reply;
          };
        }) {}

  // Runs the screen with these keys; true when Esc ended it, false when the keys ran out.
  bool run(const std::vector<std::string>& keys) {
    f.ui.feed(keys);
    try {
      ControllerLoad(f.d());
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.code, testing::UiFixture::kOutOfKeys);
      return false;
    }
    return true;
  }
  std::uint8_t px(int x, int y) { return f.machine().vga.pixel(x, y); }

  std::deque<std::vector<std::uint8_t>> replies;
  LinkFixture f;
  static constexpr int c = 37;  // centre line of row 0
};

TEST_F(ControllerLoadTest, HalfActualAndFullMaximumWithTheMaximumWrittenAtTheRight) {
  replies = {Reply(31250, 62500)};
  EXPECT_FALSE(run({"wait:500"}));
  EXPECT_EQ(px(300, c - 8), 3) << "the actual bar above the maximum bar";
  EXPECT_EQ(px(300, c), 3);
  EXPECT_EQ(px(359, c + 5), 3);
  EXPECT_EQ(px(360, c), 7) << "the 50 % line drawn again over the bars";
  EXPECT_EQ(px(361, c), 11) << "the maximum beyond the actual load";
  EXPECT_EQ(px(300, c + 8), 11) << "and as a strip under it";
  EXPECT_EQ(px(559, c + 9), 11);
  EXPECT_EQ(px(561, c), 8);
  EXPECT_EQ(px(361, c - 8), 8);
  GraphicsReference number(8);
  number.text(639 - 40, c, "100.0", 15, false);
  EXPECT_TRUE(number.sameAs(f.machine().vga, 639 - 40, c - 10, 639 - 2, c + 10));
  // Row 1 got zeros: no bar, "0.0".
  EXPECT_EQ(px(170, c + 24), 8);
}

TEST_F(ControllerLoadTest, AFallingActualUncoversTheMaximumAndAResetMaximumIsErased) {
  replies = {Reply(31250, 62500), Reply(15625, 18750)};
  EXPECT_FALSE(run({"wait:800"}));
  EXPECT_EQ(px(210, c), 3) << "actual load 25 %: to x = 260";
  EXPECT_EQ(px(270, c), 11) << "the maximum, 30 %, uncovered behind it";
  EXPECT_EQ(px(270, c - 8), 8) << "above the maximum bar the background again";
  EXPECT_EQ(px(300, c), 8) << "the maximum bar beyond 30 % erased";
  EXPECT_EQ(px(300, c + 8), 8);
  EXPECT_EQ(px(240, c), 7) << "the 20 % line";
  GraphicsReference number(8);
  number.text(639 - 40, c, "30.0", 15, false);
  EXPECT_TRUE(number.sameAs(f.machine().vga, 639 - 40, c - 10, 639 - 2, c + 10));
}

// A load that reaches a new maximum leaves the maximum bar nothing to add beyond the actual
// bar: both end in the same column, and the band between them is empty.
TEST_F(ControllerLoadTest, ALoadAtItsNewMaximumEndsBothBarsInOneColumn) {
  struct Case {
    std::vector<std::uint16_t> loads;  // actual = maximum, one reply each
    int end;                           // the last column of both bars
  };
  for (const Case& k : {Case{{31875}, 160 + 204}, Case{{31875, 36875}, 160 + 236},
                        Case{{10000, 20000, 30000}, 160 + 192}}) {
    replies.clear();
    for (std::uint16_t load : k.loads) replies.push_back(Reply(load, load));
    EXPECT_FALSE(run({"wait:800"}));
    EXPECT_EQ(px(k.end, c - 8), 3) << k.end << ": the actual bar to its end";
    EXPECT_EQ(px(k.end, c), 3) << k.end << ": no step at its end";
    EXPECT_EQ(px(k.end, c + 8), 11) << k.end << ": the maximum's strip under it";
    for (int y = c - 9; y <= c + 9; ++y)
      EXPECT_EQ(px(k.end + 1, y), 8) << k.end << ": nothing beyond the maximum, row " << y;
  }
}

TEST_F(ControllerLoadTest, AReplyOfAnotherLengthIsIgnored) {
  replies = {Reply(31250, 62500, 63), Reply(31250, 62500, 65)};
  EXPECT_FALSE(run({"wait:800"}));
  EXPECT_EQ(px(300, c), 8);
  EXPECT_EQ(px(639 - 20, c), 8) << "no number written";
}

TEST_F(ControllerLoadTest, EscEndsTheScreenAlsoWhileTheConverterIsSilent) {
  EXPECT_TRUE(run({"wait:500", "Esc"}));
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeText);
  EXPECT_TRUE(f.d().textScreenActive);
}

}  // namespace
}  // namespace durnax

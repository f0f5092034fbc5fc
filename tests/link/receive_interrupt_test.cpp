#include "link/receive_interrupt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/floor_fixture.h"

namespace durnax {
namespace {

using Char = std::pair<std::uint8_t, std::uint8_t>;  // line status, byte
Char H(std::uint8_t header) {
  return {0x05, header};
}
Char D(std::uint8_t byte) {
  return {0x01, byte};
}

class ReceiveTest : public ::testing::Test {
 protected:
  // A configuration that names every variable, so that only the frames themselves decide.
  ReceiveTest() {
    for (int v = 1; v < Configuration::kVariables; ++v) {
      std::string& name = d().config.variableDefs[v].name;
      name = std::to_string(v);
      name.insert(name.begin(), 'V');
    }
  }
  LinkContext& d() { return f.d(); }
  LinkState& l() { return f.d().link; }
  void feed(const std::vector<Char>& chars) {
    for (auto [status, byte] : chars) ReceiveCharacter(d(), status, byte);
  }
  testing::LinkFloorFixture f;
};

TEST_F(ReceiveTest, ParameterFrameSetsTheValueAndCompletesTheAwaitedNumber) {
  l().awaitedParameter = 300;
  feed({H(253), D(0x2C), D(0x34), D(0x12)});
  EXPECT_FALSE(l().replyComplete);  // the frame ends with the next header
  feed({H(3)});
  EXPECT_EQ(d().config.parameterDefs[300].value, 0x1234);
  EXPECT_TRUE(l().replyComplete);
  // Only the empty frame before the first header counted; parameter frames do not.
  EXPECT_EQ(l().framesSinceSend, 1);

  // Another number does not complete; one above 600 lands in the spare entry 0.
  l().replyComplete = false;
  feed({H(254), D(0x80), D(0x11), D(0x22), H(3)});
  EXPECT_EQ(d().config.parameterDefs[0].value, 0x2211);
  EXPECT_FALSE(l().replyComplete);
}

TEST_F(ReceiveTest, VariableFramesStoreOnlyWithExactlyTwoBytesButAlwaysCount) {
  d().link.TraceClock = 777;
  feed({H(5), D(0x34), D(0x12), H(6), D(1), D(2), D(3), H(7)});
  EXPECT_EQ(d().config.variableValues[5], 0x1234);
  EXPECT_EQ(d().config.variableValues[6], 0);
  EXPECT_EQ(l().framesSinceSend, 3);  // the empty frame before the first header too
  EXPECT_FALSE(l().replyComplete);
  ASSERT_EQ(l().TraceRingIndex, 1);
  EXPECT_EQ(l().TraceRing[0], (TraceRecord{5, 0x1234, 777}));

  d().config.CaptureFlag = false;
  feed({D(1), D(0), H(8)});
  EXPECT_EQ(d().config.variableValues[7], 1);
  EXPECT_EQ(l().TraceRingIndex, 1);
}

// Noise forges well-formed variable frames (a stray header and two stray bytes); those for
// numbers the configuration has no variable under are dropped and counted, never stored or
// recorded, while frames of defined variables still are.
TEST_F(ReceiveTest, FramesForUndefinedVariablesAreDroppedAndCounted) {
  Configuration& c = d().config;
  c.variableDefs[9].name.clear();
  c.variableDefs[0].name.clear();
  const struct {
    std::uint8_t header;
    bool defined;
  } cases[] = {{9, false}, {0, false}, {5, true}, {223, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.header));
    const std::uint16_t unknownBefore = l().unknownVariableFrames;
    const std::uint16_t ringBefore = l().TraceRingIndex;
    c.variableValues[k.header] = 0;
    feed({H(k.header), D(0x39), D(0x96), H(232)});
    EXPECT_EQ(c.variableValues[k.header], k.defined ? static_cast<std::int16_t>(0x9639) : 0);
    EXPECT_EQ(l().unknownVariableFrames, unknownBefore + (k.defined ? 0 : 1));
    EXPECT_EQ(l().TraceRingIndex, ringBefore + (k.defined ? 1 : 0));
  }
}

TEST_F(ReceiveTest, EightDataBytesInAShortFrameRaiseTheErrorCountAndWrap) {
  feed({H(5)});
  for (std::uint8_t b = 1; b <= 8; ++b) feed({D(b)});
  EXPECT_EQ(l().lineErrorCount, 1);
  EXPECT_EQ(l().frameIndex, 0);
  feed({D(9)});
  EXPECT_EQ(l().shortFrame[0], 9);
  EXPECT_EQ(l().shortFrame[6], 7);
  // Malformed frames raise the count only up to 20.
  for (int i = 0; i < 8 * 40; ++i) feed({D(0x55)});
  EXPECT_EQ(l().lineErrorCount, 20);
}

TEST_F(ReceiveTest, LongReplyKeepsItsLastPlaceAndEndsWithTheNextHeader) {
  feed({H(0xE2)});
  for (int i = 0; i < 7000; ++i) feed({D(static_cast<std::uint8_t>(i))});
  EXPECT_EQ(l().receiveLength, 6000);
  EXPECT_EQ(d().config.receiveBuffer[5999], static_cast<std::uint8_t>(5999));
  EXPECT_EQ(d().config.receiveBuffer[6000], static_cast<std::uint8_t>(6999));
  EXPECT_FALSE(l().replyComplete);
  feed({H(1)});
  EXPECT_TRUE(l().replyComplete);
  EXPECT_EQ(l().framesSinceSend, 2);
  EXPECT_FALSE(l().header234Seen);
  feed({H(234), D(1), H(232), D(0xAA), D(0x00), H(1)});
  EXPECT_TRUE(l().header234Seen);
  EXPECT_EQ(d().config.variableValues[232], 0xAA);
}

TEST_F(ReceiveTest, HeaderWithAFramingErrorIsDroppedAndTakesThePreviousFrameWithIt) {
  // Without its header, frame 7's bytes would join frame 5 and give it 0x0201.
  feed({H(5), D(0x01), {0x0D, 7}, D(0x02), H(9)});
  EXPECT_EQ(d().config.variableValues[5], 0);
  EXPECT_EQ(d().config.variableValues[7], 0);
  EXPECT_EQ(l().lineErrorCount, 0);
  EXPECT_EQ(l().rxInterruptCount, 5);
  EXPECT_EQ(l().droppedFrames, 2);  // the empty frame before the first header, and frame 5
}

TEST_F(ReceiveTest, FramesWithALineErrorOrAWrongLengthAreDroppedAndCounted) {
  struct Case {
    const char* what;
    std::vector<Char> frame;
  };
  const Char framing{0x09, 0x34};
  const Case cases[] = {
      {"parameter frame one byte short", {H(252), D(5), D(0x34)}},
      {"parameter frame one byte long", {H(252), D(5), D(0x34), D(0x12), D(0x99)}},
      {"parameter value byte with a framing error", {H(252), D(5), framing, D(0x12)}},
      {"parameter frame with a break", {H(252), D(5), D(0x34), D(0x12), {0x11, 0}}},
      {"parameter frame with an overrun", {H(252), D(5), {0x03, 0x34}, D(0x12)}},
      {"parameter frame with parity and framing error", {H(252), D(5), {0x0D, 0x34}, D(0x12)}},
      {"variable frame with a framing error", {H(5), D(0x34), framing, D(0x12)}},
      {"status frame one byte short", {H(232), D(0xAA)}},
  };
  for (const Case& c : cases) {
    testing::LinkFloorFixture fresh;
    LinkContext& x = fresh.d();
    x.link.awaitedParameter = 5;
    x.config.variableDefs[1].name = "V1";
    x.config.variableDefs[5].name = "V5";
    for (auto [status, byte] : c.frame) ReceiveCharacter(x, status, byte);
    const std::uint16_t before = x.link.droppedFrames;  // the empty frame before the header
    ReceiveCharacter(x, 0x05, 1);
    EXPECT_EQ(x.link.droppedFrames, before + 1) << c.what;
    EXPECT_EQ(x.config.parameterDefs[5].value, 0) << c.what;
    EXPECT_EQ(x.config.variableValues[5], 0) << c.what;
    EXPECT_EQ(x.config.variableValues[232], 0) << c.what;
    EXPECT_FALSE(x.link.replyComplete) << c.what;
    EXPECT_EQ(x.link.TraceRingIndex, 0) << c.what;
    // The next sound frame counts again.
    for (auto [status, byte] :
         std::vector<Char>{D(0x34), D(0x12), H(252), D(5), D(0x78), D(0x56), H(2)})
      ReceiveCharacter(x, status, byte);
    EXPECT_EQ(x.config.variableValues[1], 0x1234) << c.what;
    EXPECT_EQ(x.config.parameterDefs[5].value, 0x5678) << c.what;
    EXPECT_TRUE(x.link.replyComplete) << c.what;
  }
}

TEST_F(ReceiveTest, ALongReplyWithALineErrorDoesNotEndTheWait) {
  feed({H(0xE2), D(2), {0x09, 0x31}, D(0x32), H(1)});
  EXPECT_FALSE(l().replyComplete);
  EXPECT_EQ(l().framesSinceSend, 2);  // it still counts against the frame budget
  feed({H(0xE2), D(2), D(0x31), D(0xCD), H(1)});
  EXPECT_TRUE(l().replyComplete);
}

TEST_F(ReceiveTest, LineErrorsCountUpTo30AndCleanZerosLowerThem) {
  struct Case {
    std::uint8_t status;
    int added;
  };
  // Framing errors and breaks count with or without the data-ready bit; overruns and
  // mixtures with a parity error are dropped.
  const Case cases[] = {{0x08, 1}, {0x09, 1}, {0x10, 1}, {0x11, 1}, {0x18, 1}, {0x19, 1},
                        {0x03, 0}, {0x07, 0}, {0x0C, 0}, {0x0D, 0}, {0x1F, 0}, {0x00, 0}};
  for (const Case& c : cases) {
    l().lineErrorCount = 5;
    feed({{c.status, 0}});
    EXPECT_EQ(l().lineErrorCount, 5 + c.added) << int(c.status);
  }
  for (int i = 0; i < 50; ++i) feed({{0x09, 0xFF}});
  EXPECT_EQ(l().lineErrorCount, 30);
  feed({H(0xE2), D(0), D(0), D(7)});
  EXPECT_EQ(l().lineErrorCount, 28);
}

TEST_F(ReceiveTest, TraceRingHalvesAreFlaggedAndTheIndexWraps) {
  auto frame = [&](std::uint8_t n) { feed({H(n), D(n), D(0)}); };
  frame(1);
  for (int i = 0; i < 1024; ++i) frame(2);
  EXPECT_TRUE(d().link.ringFirstHalfFull);
  EXPECT_FALSE(d().link.ringSecondHalfFull);
  for (int i = 0; i < 1024; ++i) frame(3);
  EXPECT_TRUE(d().link.ringSecondHalfFull);
  EXPECT_EQ(l().TraceRingIndex, 0);
  EXPECT_EQ(l().TraceRing[2047].variable, 3);
}

TEST_F(ReceiveTest, InDebugModeEveryCharacterAdvancesTheTraceClockBy13) {
  d().ui.debugMode = true;
  feed({H(1), D(1), D(2), {0x03, 0}});
  EXPECT_EQ(d().link.TraceClock, 4u * 13);
  d().ui.debugMode = false;
  feed({H(1)});
  EXPECT_EQ(d().link.TraceClock, 4u * 13);
}

TEST(TraceRecordLayout, EightBytesLowByteFirst) {
  const auto b = EncodeTraceRecord(TraceRecord{0x0102, -2, 0x0A0B0C0D});
  EXPECT_EQ(b, (std::array<std::uint8_t, 8>{0x02, 0x01, 0xFE, 0xFF, 0x0D, 0x0C, 0x0B, 0x0A}));
  EXPECT_EQ(DecodeTraceRecord(b.data()), (TraceRecord{0x0102, -2, 0x0A0B0C0D}));
}

}  // namespace
}  // namespace durnax

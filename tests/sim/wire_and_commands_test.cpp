/*
 * Checks the wire encoding the simulator sends and the decoder that turns received bytes into
 * commands. Frames are WireChar sequences whose header has the ninth bit clear and whose following
 * bytes have it set; long frames end with a checksum. CommandDecoder is fed one byte at a time
 * with its arrival time and returns a Command once the code and its arguments are complete.
 */
#include <gtest/gtest.h>

#include "sim/command_decoder.h"
#include "sim/wire.h"

namespace durnax::sim {
namespace {

std::vector<std::pair<std::uint8_t, bool>> Bytes(const WireFrame& f) {
  std::vector<std::pair<std::uint8_t, bool>> out;
  for (const WireChar& c : f) out.emplace_back(c.byte, c.ninthBit);
  return out;
}

TEST(SimWire, FramesHaveTheirHeaderAndLayout) {
  WireFrame f;
  // The value goes low byte first: 0x0C01 becomes 0x01, 0x0C.
  AppendVariableFrame(f, 18, 0x0C01);
  EXPECT_EQ(Bytes(f),
            (std::vector<std::pair<std::uint8_t, bool>>{{18, false}, {0x01, true}, {0x0C, true}}));
  f.clear();
  AppendParameterFrame(f, 300, 0x1234);  // bits 8 and 9 of 300 go into the header
  EXPECT_EQ(Bytes(f), (std::vector<std::pair<std::uint8_t, bool>>{
                          {253, false}, {0x2C, true}, {0x34, true}, {0x12, true}}));
  f.clear();
  // Status frames are header 232, the status byte and a zero.
  AppendStatusFrame(f, 0x50);
  EXPECT_EQ(Bytes(f),
            (std::vector<std::pair<std::uint8_t, bool>>{{232, false}, {0x50, true}, {0x00, true}}));
}

TEST(SimWire, LongFrameChecksumMakesTheSumZero) {
  for (const std::vector<std::uint8_t>& payload : {std::vector<std::uint8_t>{},
                                                   {2},
                                                   {6, 'D', 'U', 'R'},
                                                   std::vector<std::uint8_t>(300, 0xFF)}) {
    WireFrame f;
    AppendLongFrame(f, 0xE2, payload);
    // Header, payload and one checksum byte. For 300 bytes of 0xFF the payload sums to 212 mod
    // 256, so the checksum is 44.
    ASSERT_EQ(f.size(), payload.size() + 2);
    EXPECT_FALSE(f[0].ninthBit);
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < f.size(); ++i) sum = static_cast<std::uint8_t>(sum + f[i].byte);
    EXPECT_EQ(sum, 0);
  }
  WireFrame bad;
  // The last argument is added to the checksum, here leaving it one too high.
  AppendLongFrame(bad, 0xE2, {1, 2, 3}, 1);
  EXPECT_EQ(bad.back().byte, static_cast<std::uint8_t>(ReplyChecksum({1, 2, 3}) + 1));
}

TEST(SimCommandDecoder, AssemblesCommandsFromBytes) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::vector<Command> want;
  };
  // Argument counts follow the code: none for 0xA5, 0xE8 and 0xFD, one for 0xE2, two for 0xE4,
  // four for 0xFE and 0xE0.
  const Case cases[] = {
      {{0x1B, 0xA5}, {{0xA5, {}}}},
      {{0x1B, 0xE2, 0x02}, {{0xE2, {0x02}}}},
      // Arguments may be any byte, the escape included.
      {{0x1B, 0xFE, 0x1B, 0x00, 0x1B, 0xFF}, {{0xFE, {0x1B, 0x00, 0x1B, 0xFF}}}},
      {{0x1B, 0xE0, 0x00, 0xFF, 0x01, 0xFE}, {{0xE0, {0x00, 0xFF, 0x01, 0xFE}}}},
      // Noise before a command, an unknown code, a doubled escape.
      {{0x55, 0x00, 0x1B, 0x77, 0x1B, 0x1B, 0xE8}, {{0xE8, {}}}},
      {{0x1B, 0xE4, 0xFF, 0x01, 0x1B, 0xFD}, {{0xE4, {0xFF, 0x01}}, {0xFD, {}}}},
  };
  for (const Case& c : cases) {
    CommandDecoder d;
    std::vector<Command> got;
    Micros t = 0;
    for (std::uint8_t b : c.bytes)
      if (auto cmd = d.feed(b, t += Millis(15))) got.push_back(*cmd);
    EXPECT_EQ(got, c.want);
  }
}

TEST(SimCommandDecoder, APauseInsideACommandDropsIt) {
  CommandDecoder d;
  EXPECT_FALSE(d.feed(0x1B, 0));
  EXPECT_FALSE(d.feed(0xFC, Millis(15)));
  EXPECT_FALSE(d.feed(0x05, Millis(30)));
  // The 470 ms pause drops the half-built 0xFC command, and a fresh escape then completes 0xE1,
  // which takes no arguments.
  EXPECT_FALSE(d.feed(0x00, Millis(500)));  // too late: taken as a stray byte
  EXPECT_FALSE(d.feed(0x1B, Millis(515)));
  auto cmd = d.feed(0xE1, Millis(530));
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->code, 0xE1);
}

}  // namespace
}  // namespace durnax::sim

/*
 * Drives the simulated converter line with the PC tool's commands and checks the frames that come
 * back. It covers text queries, parameter reads and writes, EEPROM programming, error buffers,
 * memory reads, statistics, controller load, the fast list and the fast trace recorder. Each
 * fixture keeps one ConverterLine and a virtual clock `now`. Every Send goes through Exchange,
 * which feeds the command bytes 15 ms apart and advances `now` past the wait, so a test that sets
 * `now` directly moves the line forward at its next Send. Subclasses change the simulator options
 * or add the recorder's command sequences, and the SimLine tests use a bare line to time the
 * stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "sim_fixture.h"

namespace durnax::sim {
namespace {

using namespace testing;

class SimConverterTest : public ::testing::Test {
 protected:
  explicit SimConverterTest(SimOptions o = {}) : line(ShippedDescription(), o, 0) {}

  std::vector<Frame> Send(const std::vector<std::uint8_t>& cmd, Micros wait = Millis(300)) {
    // Exchange advances `now` past the command and the wait, so consecutive calls see consecutive
    // stretches of the line.
    return Exchange(line, now, cmd, wait);
  }
  // The payload of the long reply with this header (checksum dropped); fails without one.
  std::vector<std::uint8_t> Reply(const std::vector<std::uint8_t>& cmd, std::uint8_t header,
                                  Micros wait = Millis(300)) {
    const auto frames = Send(cmd, wait);
    const Frame* f = FindFrame(frames, header);
    EXPECT_TRUE(f) << "no frame " << int(header);
    if (!f) return {};
    EXPECT_TRUE(ChecksumOk(f->data));
    return {f->data.begin(), f->data.end() - 1};
  }
  // Reads parameter n with 0xFC, number low byte then high byte. The answer's header carries bits
  // 8 and 9 of the number as 252 + (n >> 8), data[0] the low byte and data[1..2] the value low
  // byte first; for n = 300 that is header 253 and data[0] = 44. Without an answer the expectation
  // has already failed and 0xDEAD is returned.
  std::uint16_t ReadParameter(int n) {
    const auto frames =
        Send({0x1B, 0xFC, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)});
    const Frame* f = FindFrame(frames, static_cast<std::uint8_t>(252 + (n >> 8)));
    EXPECT_TRUE(f && f->data.size() == 3 && f->data[0] == (n & 0xFF));
    return f ? static_cast<std::uint16_t>(f->data[1] | (f->data[2] << 8)) : 0xDEAD;
  }

  ConverterLine line;
  Micros now = 0;
};

TEST_F(SimConverterTest, QueriesAnswerWithTheirSubCommandAndText) {
  const ConverterDescription& d = ShippedDescription();
  struct Case {
    std::uint8_t sub;
    std::string text;
  };
  for (const Case& c : {Case{2, d.softwareVersion}, Case{4, d.cswVersion}, Case{6, "DURNAX V2.05"},
                        Case{7, d.formatText}}) {
    // The reply echoes the sub-command in byte 0 and the text follows with no terminator, so the
    // rest must equal the expected string exactly.
    const auto payload = Reply({0x1B, 0xE2, c.sub}, 0xE2, Millis(800));
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(payload[0], c.sub);
    EXPECT_EQ(std::string(payload.begin() + 1, payload.end()), c.text);
  }
  const auto stats = Reply({0x1B, 0xE2, 0x08}, 0xE2);
  EXPECT_EQ(stats.size(), 29u);  // sub-command and seven 32-bit counters
}

TEST_F(SimConverterTest, ParameterWritesAreCheckedAgainstTheRange) {
  // Parameter 1: speed limit forward, 0..1200 raw, default 600.
  EXPECT_EQ(ReadParameter(1), 600);
  // Values go low byte first: 0x20, 0x03 is 0x0320 = 800.
  Send({0x1B, 0xFE, 1, 0, 0x20, 0x03});  // 800
  EXPECT_EQ(ReadParameter(1), 800);
  Send({0x1B, 0xFE, 1, 0, 0xB1, 0x04});  // 1201: refused
  EXPECT_EQ(ReadParameter(1), 800);
  Send({0x1B, 0xFE, 1, 0, 0xFF, 0xFF});  // -1 for a signed format: refused
  EXPECT_EQ(ReadParameter(1), 800);
  // Command 0xED brings parameter 1 back to its default 600.
  Send({0x1B, 0xED, 0x12});
  EXPECT_EQ(ReadParameter(1), 600);
  EXPECT_EQ(ReadParameter(300), 7);  // header 253
}

TEST_F(SimConverterTest, ReadAllSendsEveryParameterInNumberOrder) {
  const auto frames = Send({0x1B, 0xFD}, Millis(1500));
  std::vector<int> numbers;
  for (const Frame& f : frames)
    if (f.header >= 252) numbers.push_back(f.data[0] + 256 * (f.header & 3));
  ASSERT_EQ(numbers.size(), ShippedDescription().parameters.size());
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(numbers.back(), 600);
}

// Parameter 1 is first set to 800 in RAM. With the ignition off, status request 0xE8 answers 0x50,
// 0x00, store command 0xE5 leaves the EEPROM copy at 600, and block 0 read with 0xEB is sixteen
// 'Z'. With the ignition on the status is 0xAA and the store takes 800.
TEST_F(SimConverterTest, EepromProgrammingNeedsTheIgnition) {
  Send({0x1B, 0xFE, 1, 0, 0x20, 0x03});
  line.converter().setIgnition(false);
  auto frames = Send({0x1B, 0xE8}, Millis(100));
  const Frame* status = FindFrame(frames, 232);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->data, (std::vector<std::uint8_t>{0x50, 0x00}));
  Send({0x1B, 0xE5});
  EXPECT_EQ(line.converter().eepromParameter(1), 600);
  EXPECT_EQ(Reply({0x1B, 0xEB, 0}, 0xEB), std::vector<std::uint8_t>(16, 'Z'));

  line.converter().setIgnition(true);
  frames = Send({0x1B, 0xE8}, Millis(100));
  ASSERT_TRUE(FindFrame(frames, 232));
  EXPECT_EQ(FindFrame(frames, 232)->data[0], 0xAA);
  Send({0x1B, 0xE5});
  EXPECT_EQ(line.converter().eepromParameter(1), 800);
  const auto block0 = Reply({0x1B, 0xEB, 0}, 0xEB);
  ASSERT_EQ(block0.size(), 16u);
  EXPECT_EQ(block0[2] | (block0[3] << 8), 800);  // parameter 1 at address 2
}

TEST_F(SimConverterTest, ErrorBuffersReadAsTheToolExpects) {
  // Counters: 15 per block from block 101 ('e'); byte 15 repeats the next block's byte 0.
  const auto first = Reply({0x1B, 0xEB, 101}, 0xEB);
  const auto second = Reply({0x1B, 0xEB, 102}, 0xEB);
  ASSERT_EQ(first.size(), 16u);
  // Byte i of block 101 is counter i for i below 15; block 102 starts at counter 15, so its byte 6
  // is counter 21.
  EXPECT_EQ(first[0], line.converter().errorCounter(0));
  EXPECT_EQ(first[12], line.converter().errorCounter(12));
  EXPECT_EQ(first[15], second[0]);
  EXPECT_EQ(second[6], line.converter().errorCounter(21));
  const auto ring = Reply({0x1B, 0xE1}, 0xE1);
  ASSERT_EQ(ring.size(), 16u);
  EXPECT_LT(ring[15], 15);
  // Command 0xE6 clears the counters, so their first block then reads as zeros.
  Send({0x1B, 0xE6});
  EXPECT_EQ(Reply({0x1B, 0xEB, 101}, 0xEB), std::vector<std::uint8_t>(16, 0));
}

TEST_F(SimConverterTest, MemoryReadsReturnLengthPlusOneBytes) {
  // The last argument byte is the byte count minus one: 0x0F yields 16 bytes and 0xFE yields 255,
  // which reach the information text starting with K390.
  auto bytes = Reply({0x1B, 0xE0, 0x00, 0xFA, 0x00, 0x0F}, 0xE0);
  EXPECT_EQ(bytes.size(), 16u);
  bytes = Reply({0x1B, 0xE0, 0x00, 0xFF, 0x01, 0xFE}, 0xE0, Millis(600));
  ASSERT_EQ(bytes.size(), 255u);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("K390", 0), 0u);
  EXPECT_NE(text.find('\xFF'), std::string::npos) << "the information text ends with 0xFF";
}

TEST_F(SimConverterTest, StatisticGrowsWhileRunningAndResetStartsItAgain) {
  // Each of the seven counters is four bytes low byte first after the sub-command, built here from
  // its top byte down. A reply of the wrong size leaves all counters zero, so the comparisons
  // below fail.
  auto counters = [&] {
    const auto payload = Reply({0x1B, 0xE2, 0x08}, 0xE2);
    std::array<std::uint32_t, 7> c{};
    for (int i = 0; i < 7 && payload.size() == 29u; ++i)
      for (int k = 3; k >= 0; --k) c[i] = (c[i] << 8) | payload[1 + 4 * i + k];
    return c;
  };
  const auto first = counters();
  now += Millis(10000);
  const auto later = counters();
  EXPECT_GE(later[1], first[1] + 100);  // ten seconds of operating time in 0.1 s
  // The current ranges divide the operating time among them.
  std::uint32_t ranges = 0;
  for (int i = 2; i <= 6; ++i) ranges += later[i];
  EXPECT_NEAR(static_cast<double>(ranges), later[1], 5.0);

  // Command 0xEE with 0x01 resets the statistic; the bound of 50 leaves room for the time the
  // exchanges themselves take.
  Send({0x1B, 0xEE, 0x01});
  const auto reset = counters();
  for (int i = 0; i < 7; ++i) EXPECT_LT(reset[i], 50u) << i;
}

TEST_F(SimConverterTest, ControllerLoadIsSixtyFourBytes) {
  const auto load = Reply({0x1B, 0xEE, 0x02}, 0xEE);
  ASSERT_EQ(load.size(), 64u);
  // Bytes 0..31 hold sixteen actual loads and bytes 32..63 the matching maxima, 16 bits each, low
  // byte first.
  for (int i = 0; i < 16; ++i) {
    const int actual = load[2 * i] | (load[2 * i + 1] << 8);
    const int maximum = load[32 + 2 * i] | (load[33 + 2 * i] << 8);
    EXPECT_LE(actual, maximum);
    EXPECT_LE(maximum, 62500);
  }
}

TEST_F(SimConverterTest, ControllerLoadMovesAndItsMaximaAreResetNowAndThen) {
  std::set<int> actuals;
  int maximaFallen = 0;
  // Sixty-one readings one second apart. Entry 1 (bytes 2 and 3) is collected to show it varies,
  // and a reading counts once if any maximum fell below the previous reading's.
  std::vector<std::uint8_t> before = Reply({0x1B, 0xEE, 0x02}, 0xEE, Millis(1000));
  for (int k = 0; k < 60; ++k) {
    const auto load = Reply({0x1B, 0xEE, 0x02}, 0xEE, Millis(1000));
    ASSERT_EQ(load.size(), 64u);
    actuals.insert(load[2] | (load[3] << 8));
    bool fallen = false;
    for (int i = 32; i < 64; i += 2)
      fallen = fallen || (load[i] | (load[i + 1] << 8)) < (before[i] | (before[i + 1] << 8));
    maximaFallen += fallen;
    before = load;
  }
  EXPECT_GT(actuals.size(), 30u) << "the current control loop's load moves";
  EXPECT_GE(maximaFallen, 2) << "in a minute the maxima are reset more than once";
}

TEST_F(SimConverterTest, FastListLimitsTheStream) {
  // Command 0xE4 puts header 8 in slot 0 and header 14 in slot 1; slot 0xFF with 1 switches the
  // list on, and with 0 switches it off again.
  Send({0x1B, 0xE4, 0, 8});
  Send({0x1B, 0xE4, 1, 14});
  Send({0x1B, 0xE4, 0xFF, 0x01});
  // An empty command only waits, so these are the stream frames of the next 200 ms.
  for (const Frame& f : Send({}, Millis(200))) {
    EXPECT_TRUE(f.header == 8 || f.header == 14) << int(f.header);
  }
  Send({0x1B, 0xE4, 0xFF, 0x00});
  std::set<int> headers;
  for (const Frame& f : Send({}, Millis(500))) headers.insert(f.header);
  EXPECT_GT(headers.size(), 40u);
}

// The recorder set up as the tool does: speed and uptime every 2 ms, 100 samples after the
// trigger; the recording comes back in blocks, the last with header 234.
class SimFastTraceTest : public SimConverterTest {
 protected:
  // This takes arguments, so gtest's own SetUp() is not replaced and each test calls it itself. It
  // stops the recorder with 0x0D, sends 0x0B, then writes settings 1 to 6 with 0xEA. The mode byte
  // and trigger level (low byte first) come from the caller, and setting 6 = 100 is the sample
  // count after the trigger.
  void SetUp(std::uint8_t modeByte, std::uint16_t level) {
    Send({0x1B, 0xE9, 0x0D});
    Send({0x1B, 0xE9, 0x0B});
    Send({0x1B, 0xEA, 1, 2, 0});
    Send({0x1B, 0xEA, 2, 0, 1});
    Send({0x1B, 0xEA, 2, 1, 25});
    Send({0x1B, 0xEA, 3, 2, 0});
    Send({0x1B, 0xEA, 4, modeByte, 0});
    Send({0x1B, 0xEA, 5, static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level >> 8)});
    Send({0x1B, 0xEA, 6, 100, 0});
  }
  // State: 0 running, 2 triggered, 1 stopped, as the edge test steps through them.
  int State() { return Reply({0x1B, 0xE9, 8}, 0xE9).at(1); }
  // The values of the recording, two bytes each.
  std::vector<std::int16_t> ReadRecording() {
    // Stops the recorder, sends 0x0A, then fetches block after block with 0x09. Each block echoes
    // 9, then value pairs, then the checksum; the loop ends at the kTraceEnd block or after 100
    // blocks.
    Send({0x1B, 0xE9, 0x0D});
    Send({0x1B, 0xE9, 0x0A});
    std::vector<std::int16_t> values;
    for (int block = 0; block < 100; ++block) {
      const auto frames = Send({0x1B, 0xE9, 0x09});
      const Frame* last = FindFrame(frames, header::kTraceEnd);
      const Frame* f = last ? last : FindFrame(frames, 0xE9);
      EXPECT_TRUE(f && ChecksumOk(f->data) && f->data[0] == 9);
      if (!f) break;
      // k + 2 < size keeps both bytes of a value ahead of the checksum: with 6 data bytes, k = 1
      // and 3 read bytes 1..4 and byte 5 is left.
      for (std::size_t k = 1; k + 2 < f->data.size(); k += 2)
        values.push_back(static_cast<std::int16_t>(f->data[k] | (f->data[k + 1] << 8)));
      if (last) return values;
    }
    ADD_FAILURE() << "no last block";
    return values;
  }
};

TEST_F(SimFastTraceTest, SettingsReadBackAsWritten) {
  SetUp(1, 0xFFF6);
  // Replies are the setting number then its bytes as written. Setting 7 is never written and reads
  // 0x03E8 = 1000, the sample count the recordings below hold (900 before the trigger, 100 after).
  const std::vector<std::vector<std::uint8_t>> replies = {
      {1, 2}, {2, 1, 25}, {3, 2, 0}, {4, 1}, {5, 0xF6, 0xFF}, {6, 100, 0}, {7, 0xE8, 0x03}};
  for (std::uint8_t n = 1; n <= 7; ++n) EXPECT_EQ(Reply({0x1B, 0xE9, n}, 0xE9), replies[n - 1]);
}

// A rising edge of the speed through 20 km/h: 900 samples before it, the trigger sample the
// first at or above the level, 100 after; the state goes running, triggered, stopped.
TEST_F(SimFastTraceTest, EdgeTriggerKeepsThePreTriggerShare) {
  SetUp(0, 200);
  // Command 0x0C starts the recorder.
  Send({0x1B, 0xE9, 0x0C});
  EXPECT_EQ(State(), 0);
  now = Millis(6600);  // the speed reaches 20 km/h at 6.92 s of the drive cycle
  EXPECT_EQ(State(), 0);
  now = Millis(6990);
  EXPECT_EQ(State(), 2);
  now = Millis(7500);
  EXPECT_EQ(State(), 1);
  const auto values = ReadRecording();
  // 1000 samples of two channels: speed at even indices, uptime at odd ones, so sample s's speed
  // is values[2s].
  ASSERT_EQ(values.size(), 2000u);
  EXPECT_LT(values[2 * 899], 200);
  EXPECT_GE(values[2 * 900], 200);
  EXPECT_GT(values[2 * 900 + 1], values[1]);  // the uptime channel moves on
}

// Manual: the recorder runs until it is stopped and keeps the last buffer's worth; a recorder
// never started sends only the closing block.
TEST_F(SimFastTraceTest, ManualRunsUntilStoppedAndAnUnstartedOneIsEmpty) {
  SetUp(4, 0);
  EXPECT_TRUE(ReadRecording().empty());
  Send({0x1B, 0xE9, 0x0C});
  now += Millis(60000);
  EXPECT_EQ(State(), 0);
  Send({0x1B, 0xE9, 0x0D});
  EXPECT_EQ(State(), 1);
  // Sixty seconds far exceed one buffer of 1000 samples at 2 ms, so the recording is full.
  EXPECT_EQ(ReadRecording().size(), 2000u);
}

class SimFaultTest : public SimConverterTest {
 protected:
  // Every reply checksum is spoiled and the converter starts silent until command 0xA5 wakes it.
  static SimOptions Faulty() {
    SimOptions o;
    o.checksumErrorRate = 1.0;
    o.silentStart = true;
    return o;
  }
  SimFaultTest() : SimConverterTest(Faulty()) {}
};

TEST_F(SimFaultTest, SilentUntilWokenThenEveryChecksumWrong) {
  EXPECT_TRUE(Send({0x1B, 0xE2, 0x02}).empty());  // asleep: no stream, no reply
  Send({0x1B, 0xA5});
  const auto frames = Send({0x1B, 0xE2, 0x02});
  const Frame* f = FindFrame(frames, 0xE2);
  ASSERT_TRUE(f);
  EXPECT_FALSE(ChecksumOk(f->data));
}

TEST(SimLine, StreamsAtTheLineRateWithRepliesBetweenFrames) {
  ConverterLine line(ShippedDescription(), SimOptions{}, 0);
  std::vector<TimedChar> chars;
  line.produceUntil(kMicrosPerSecond, chars);
  // 11 bit times at 9600 baud: 1146 us a character.
  EXPECT_EQ(line.characterTime(), 1146);
  // One second at 1146 us a character gives 872 whole characters, back to back.
  EXPECT_EQ(chars.size(), static_cast<std::size_t>(kMicrosPerSecond / 1146));
  for (std::size_t i = 1; i < chars.size(); ++i) ASSERT_EQ(chars[i].time - chars[i - 1].time, 1146);

  Micros now = kMicrosPerSecond;
  chars.clear();
  const auto frames = Exchange(line, now, {0x1B, 0xE2, 0x02});
  const Frame* reply = FindFrame(frames, 0xE2);
  ASSERT_TRUE(reply);
  // Every variable frame is whole (the last one may still be arriving).
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    // Headers above 223 are skipped; those below are variable frames and carry exactly two data
    // bytes.
    if (frames[i].header > 223) continue;
    EXPECT_EQ(frames[i].data.size(), 2u) << "a frame cut by the reply";
  }
}

TEST(SimLine, SilenceThenAnotherVersion) {
  SimOptions o;
  o.silenceAt = 1.0;
  o.silenceFor = 2.0;
  o.versionAfterSilence = "VCSW 3.18 K390";
  ConverterLine line(ShippedDescription(), o, 0);
  std::vector<TimedChar> chars;
  line.produceUntil(Millis(4000), chars);
  Micros longestGap = 0, gapStart = 0;
  for (std::size_t i = 1; i < chars.size(); ++i)
    if (chars[i].time - chars[i - 1].time > longestGap) {
      longestGap = chars[i].time - chars[i - 1].time;
      gapStart = chars[i - 1].time;
    }
  // Silence starts at 1 s and lasts 2 s, so the longest gap must be about 2e6 us starting near 1e6
  // us, within 5 ms.
  EXPECT_NEAR(static_cast<double>(longestGap), 2e6, 5e3);
  EXPECT_NEAR(static_cast<double>(gapStart), 1e6, 5e3);
  Micros now = Millis(4000);
  const auto frames = Exchange(line, now, {0x1B, 0xE2, 0x02});
  const Frame* f = FindFrame(frames, 0xE2);
  ASSERT_TRUE(f);
  EXPECT_EQ(std::string(f->data.begin() + 1, f->data.end() - 1), "VCSW 3.18 K390");
}

TEST(SimLine, DroppedRepliesNeverCome) {
  SimOptions o;
  o.dropReplyRate = 1.0;
  ConverterLine line(ShippedDescription(), o, 0);
  Micros now = 0;
  const auto frames = Exchange(line, now, {0x1B, 0xE2, 0x02});
  EXPECT_FALSE(frames.empty());
  // The stream still flows, but no 0xE2 reply is among it.
  EXPECT_FALSE(FindFrame(frames, 0xE2));
}

}  // namespace
}  // namespace durnax::sim

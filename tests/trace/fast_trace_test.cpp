#include "trace/fast_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/durnax.h"
#include "tests/harness/link_fixture.h"
#include "tests/trace/trace_store_fixture.h"
#include "trace/fast_trace_settings.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::ScriptedLine;

std::string Command(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

std::string Setting(int n, int low, int high) {
  return Command({0x1B, 0xEA, n, low, high});
}

// The trace sub-command a command string asks for, or 0 for another command.
int TraceSub(const std::string& command) {
  return command.size() == 3 && static_cast<std::uint8_t>(command[1]) == 0xE9
             ? static_cast<std::uint8_t>(command[2])
             : 0;
}

// A converter that answers the trace sub-command `sub` with `payload` (none when empty); a
// reply given as {0xEE} comes with a wrong checksum.
LinkFixture Converter(int sub, std::vector<std::uint8_t> payload) {
  return LinkFixture([sub, payload](ScriptedLine& line) {
    line.respond = [sub, payload](const std::string& command, Micros sent) {
      if (TraceSub(command) != sub || payload.empty()) return std::vector<LineChar>{};
      const bool broken = payload == std::vector<std::uint8_t>{0xEE};
      return ScriptedLine::LongReply(sent + Millis(2), 0xE9,
                                     broken ? std::vector<std::uint8_t>{8, 1} : payload,
                                     broken ? 1 : 0);
    };
  });
}

TEST(FastTrace, WriteSendsSettingsOneToSixAroundTheBufferLength) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> lengthReply;  // empty: none
    int expectedPost;                       // setting 6; -1: not sent
  };
  const Case cases[] = {
      {"30 % of 2000 before the trigger", {7, 0xD0, 0x07}, 1400},
      {"a converter without a buffer", {7, 0, 0}, 0},
      {"no reply", {}, -1},
      {"a reply to another question", {8, 0xD0, 0x07}, -1},
      {"a length cut short", {7, 0xD0}, -1},
      {"a bad checksum", {0xEE}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkFixture f = Converter(7, c.lengthReply);
    Durnax& d = f.d();
    d.config.variableDefs[9].formatIndex = 4;
    d.config.formatDefs[4].valueType = 1;  // the trigger variable counts without sign
    TraceSet set = DefaultTraceSet();
    set.channels = {9, 12, 200};
    set.channelCount = 3;
    set.sampleTime = 0x0102;
    set.triggerMode = kNegativeEdge;
    set.triggerLevel = -2;
    set.triggerAmount = 30;

    EXPECT_EQ(WriteFastTraceSet(d, set), c.expectedPost >= 0);
    std::vector<std::string> expected = {Command({0x1B, 0xE9, 0x0D}), Command({0x1B, 0xE9, 0x0B}),
                                         Setting(1, 3, 0)};
    for (int j = 0; j < 10; ++j) expected.push_back(Setting(2, j, j < 3 ? set.channels[j] : 0));
    expected.push_back(Setting(3, 2, 1));
    expected.push_back(Setting(4, 3, 0));  // negative edge of an unsigned variable
    expected.push_back(Setting(5, 0xFE, 0xFF));
    expected.push_back(Command({0x1B, 0xE9, 7}));
    if (c.expectedPost >= 0)
      expected.push_back(Setting(6, c.expectedPost & 0xFF, c.expectedPost >> 8));
    EXPECT_EQ(f.line().commands, expected);
    EXPECT_EQ(set.postTriggerSamples, c.expectedPost >= 0 ? c.expectedPost : 0);
    EXPECT_EQ(set.converterTraceLength,
              c.expectedPost < 0 ? 1 : c.lengthReply[1] | (c.lengthReply[2] << 8));
  }
}

// F1 asks for the run state and starts a stopped recorder, stops any other; without a valid
// answer nothing is sent, even with an older state reply still in the buffer.
TEST(FastTrace, StartStopFollowsTheReportedRunState) {
  struct Case {
    std::vector<std::uint8_t> reply;
    int sent;  // the sub-command sent after the question, 0 none
  };
  const Case cases[] = {{{8, 1}, 0x0C}, {{8, 0}, 0x0D}, {{8, 2}, 0x0D},
                        {{}, 0},        {{0xEE}, 0},    {{2, 1}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    LinkFixture f = Converter(8, c.reply);
    f.d().config.receiveBuffer[0] = 8;
    f.d().config.receiveBuffer[1] = 1;
    StartStopFastTrace(f.d());
    std::vector<std::string> expected = {Command({0x1B, 0xE9, 8})};
    if (c.sent) expected.push_back(Command({0x1B, 0xE9, c.sent}));
    EXPECT_EQ(f.line().commands, expected);
  }
}

// A converter whose recording holds `values` values, 120 to a block and the last block with
// header 234; one block carries a stray odd byte. With `blocksBeforeSilence` it stops
// answering after that many blocks.
LinkFixture Recording(int values, int blocksBeforeSilence = -1) {
  return LinkFixture([=](ScriptedLine& line) {
    auto next = std::make_shared<int>(0);
    line.respond = [=](const std::string& command, Micros sent) {
      if (TraceSub(command) != 9) return std::vector<LineChar>{};
      const int block = (*next)++;
      if (block == blocksBeforeSilence) return std::vector<LineChar>{};
      std::vector<std::uint8_t> payload{9};
      const int first = block * 120;
      for (int v = first; v < std::min(values, first + 120); ++v) {
        payload.push_back(static_cast<std::uint8_t>(v));
        payload.push_back(static_cast<std::uint8_t>(v >> 8));
      }
      if (block == 1) payload.push_back(0x77);
      const bool last = first + 120 >= values;
      return ScriptedLine::LongReply(sent + Millis(2), last ? 234 : 0xE9, payload);
    };
  });
}

// Two channels every 2 ms: records channel by channel with the times 0, 0, 20, 20, ...; the
// ring's half that the last value lies in is filled up with empty records and stored.
TEST(FastTrace, ReadingFillsTheStoreWithTheSampleTimes) {
  struct Case {
    int values, blocksBeforeSilence;
    std::uint32_t pagesWritten;
    bool complete;
  };
  for (const Case c : {Case{1500, -1, 2, true}, Case{2500, -1, 3, true}, Case{1500, 3, 1, false}}) {
    SCOPED_TRACE(c.values + c.blocksBeforeSilence);
    LinkFixture f = Recording(c.values, c.blocksBeforeSilence);
    Durnax& d = f.d();
    d.traceStore.sizeKb = 32;
    ReserveTraceStore(d);
    d.config.CaptureFlag = true;
    d.trace.slow.slowTraceState = kSlowRunning;
    f.ui.watchFor("2048 ms");
    f.ui.watchFor(std::string(kFastTraceIncomplete));
    if (!c.complete) f.ui.feed({"Esc"});
    TraceSet set = DefaultTraceSet();
    set.channels = {5, 9};
    set.channelCount = 2;
    set.sampleTime = 2;

    ReadFastTraceData(d, set);
    const int arrived = c.complete ? c.values : 120 * c.blocksBeforeSilence;
    EXPECT_EQ(f.line().commands.at(0), Command({0x1B, 0xE9, 0x0D}));
    EXPECT_EQ(f.line().commands.at(1), Command({0x1B, 0xE9, 0x0A}));
    EXPECT_EQ(f.ui.saw(std::string(kFastTraceIncomplete)), !c.complete);
    EXPECT_EQ(f.ui.saw("2048 ms"), arrived >= 2048);
    EXPECT_FALSE(d.config.CaptureFlag);
    EXPECT_EQ(d.trace.slow.slowTraceState, kSlowStopped);
    EXPECT_EQ(d.traceStore.writePos, c.pagesWritten * 8192 % (32 * 1024));
    std::vector<TraceRecord> records;
    for (std::uint32_t p = 0; p < 4; ++p) {
      const auto page = testing::StorePage(f.ui, p * 8192);
      records.insert(records.end(), page.begin(), page.end());
    }
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
      const TraceRecord expected =
          r < arrived
              ? TraceRecord{static_cast<std::uint16_t>(r % 2 ? 9 : 5), static_cast<std::int16_t>(r),
                            static_cast<std::uint32_t>(r / 2 * 20)}
              : TraceRecord{};
      ASSERT_EQ(records[r], expected) << r;
    }
  }
}

}  // namespace
}  // namespace durnax

#include "trace/fast_trace_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/durnax.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::ScriptedLine;
using Replies = std::map<int, std::vector<std::uint8_t>>;  // setting: reply bytes 1..

// A converter that answers setting n with byte 0 = n and the bytes given; a setting without
// bytes gets no reply, one given as {0xEE} a reply whose checksum is off.
TraceSet Read(const Replies& replies, TraceSet set, bool compare, bool& note) {
  LinkFixture f([&](ScriptedLine& line) {
    line.respond = [&](const std::string& command, Micros sent) {
      const int n = static_cast<std::uint8_t>(command.back());
      const auto it = replies.find(n);
      if (it == replies.end()) return std::vector<LineChar>{};
      std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(n)};
      const bool broken = it->second == std::vector<std::uint8_t>{0xEE};
      if (!broken) payload.insert(payload.end(), it->second.begin(), it->second.end());
      return ScriptedLine::LongReply(sent + Millis(2), 0xE9, payload, broken ? 1 : 0);
    };
  });
  note = ReadFastTraceSet(f.d(), set, compare);
  return set;
}

const Replies kConverter = {
    {1, {13}},          // 13 mod 11: two channels
    {2, {5, 9, 77}},    // only the two counted are taken
    {3, {0x34, 0x12}},  // sample time 0x1234
    {4, {5}},           // 5 shr 1: manual
    {5, {0xFF, 0xFF}},  // level -1
    {6, {0x78, 0x05}},  // 1400 samples after the trigger
    {7, {0xD0, 0x07}},  // of 2000: 30 % before it
};

TraceSet ConverterSet() {
  TraceSet t = DefaultTraceSet();
  t.channelCount = 2;
  t.channels = {5, 9};
  t.sampleTime = 0x1234;
  t.triggerMode = kManualTrigger;
  t.triggerLevel = -1;
  t.postTriggerSamples = 1400;
  t.converterTraceLength = 2000;
  t.triggerAmount = 30;
  return t;
}

TEST(FastTraceSettings, ReadMapsEachSettingIntoTheSet) {
  bool note = true;
  EXPECT_EQ(Read(kConverter, DefaultTraceSet(), false, note), ConverterSet());
  EXPECT_FALSE(note);

  Replies other = kConverter;
  other[4] = {7};     // 3 mod 3: positive edge
  other[7] = {0, 0};  // no buffer: nothing before the trigger, and no division
  TraceSet expected = ConverterSet();
  expected.triggerMode = kPositiveEdge;
  expected.converterTraceLength = 0;
  expected.triggerAmount = 0;
  EXPECT_EQ(Read(other, DefaultTraceSet(), false, note), expected);
}

TEST(FastTraceSettings, AFailedReadKeepsThePcSet) {
  struct Case {
    const char* what;
    int setting;
    std::vector<std::uint8_t> reply;  // empty: none
  };
  const Case cases[] = {
      {"no reply", 3, {}},
      {"bad checksum", 5, {0xEE}},
      {"fewer channels than counted", 2, {5}},
      {"a word cut short", 7, {0xD0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replies replies = kConverter;
    if (c.reply.empty())
      replies.erase(c.setting);
    else
      replies[c.setting] = c.reply;
    bool note = false;
    // Read with F4: the PC's set stays and is marked not updated.
    EXPECT_EQ(Read(replies, DefaultTraceSet(), false, note), DefaultTraceSet());
    EXPECT_TRUE(note);
    // The compare as the screen opens: the restored set equals the PC's, no note.
    EXPECT_EQ(Read(replies, DefaultTraceSet(), true, note), DefaultTraceSet());
    EXPECT_FALSE(note);
  }
}

TEST(FastTraceSettings, CompareKeepsThePcSetAndTellsWhetherTheConverterDiffers) {
  bool note = false;
  EXPECT_EQ(Read(kConverter, ConverterSet(), true, note), ConverterSet());
  EXPECT_FALSE(note);
  TraceSet pcs = ConverterSet();
  pcs.sampleTime = 2;
  EXPECT_EQ(Read(kConverter, pcs, true, note), pcs);
  EXPECT_TRUE(note);
}

}  // namespace
}  // namespace durnax

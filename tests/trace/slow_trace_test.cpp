#include "trace/slow_trace.h"

#include <gtest/gtest.h>

#include "app/durnax.h"
#include "link/receive_interrupt.h"
#include "store/xms_store.h"
#include "tests/harness/file_text.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/program_harness.h"
#include "tests/trace/trace_store_fixture.h"
#include "trace/pc_timer.h"
#include "trace/trace_pages.h"
#include "trace/trace_ring.h"
#include "ui/idle_poll.h"

namespace durnax {
namespace {

using testing::TraceStoreFixture;

constexpr int kTrigger = 7;  // channel 1's variable, in tenths: raw 101 is 10.1

// The trigger compares physical values of channel 1 with the level, sample by sample: a
// level, not a crossing, so a value already beyond it triggers at once.
TEST(SlowTrace, TriggerModes) {
  struct Case {
    const char* what;
    int mode;
    int level;  // raw
    std::vector<std::int16_t> values;
    int triggersAt;  // sample index, -1: never
  };
  const Case cases[] = {
      {"positive edge above the level", kPositiveEdge, 100, {90, 100, 101, 50}, 2},
      {"positive edge, already above", kPositiveEdge, 100, {150, 20}, 0},
      {"positive edge below zero", kPositiveEdge, -5, {-10, -5, -4}, 2},
      {"negative edge below the level", kNegativeEdge, 100, {120, 100, 99}, 2},
      {"manual never triggers", kManualTrigger, 0, {-500, 0, 500}, -1},
      {"an unknown mode never triggers", 7, 0, {-500, 0, 500}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TraceStoreFixture f;
    Durnax& d = f.d();
    d.config.formatDefs[5].factor = Real6::FromDouble(0.1);
    d.config.variableDefs[kTrigger].formatIndex = 5;
    f.slowSet({kTrigger, 3}, c.mode, c.level);
    ToggleSlowTrace(d, d.trace.slowTraceSet);
    ASSERT_EQ(PcTraceState(d), kSlowRunning);
    int triggeredAt = -1;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      d.config.variableValues[kTrigger] = c.values[i];
      SlowTraceSample(d);
      if (triggeredAt < 0 && PcTraceState(d) == kSlowTriggered) triggeredAt = static_cast<int>(i);
    }
    EXPECT_EQ(triggeredAt, c.triggersAt);
    // Every sample wrote one record per channel with the value it found.
    EXPECT_EQ(d.link.TraceRingIndex, 2 * c.values.size());
    EXPECT_EQ(d.link.TraceRing[2 * (c.values.size() - 1)].value, c.values.back());
  }
}

// With N samples left at the trigger, the trigger sample and N + 1 more are recorded.
TEST(SlowTrace, CountAfterTheTrigger) {
  struct Case {
    int sampleTime, amount;
    std::uint16_t period;
    int samples;  // recorded from the trigger on
  };
  for (const Case c : {Case{5, 50, 5, 102}, Case{1, 0, 1, 2}, Case{0, 3, 1, 32}}) {
    TraceStoreFixture f;
    Durnax& d = f.d();
    f.slowSet({3}, kPositiveEdge, -1, c.amount, c.sampleTime);
    EXPECT_EQ(d.trace.slow.SlowSamplePeriod, c.period);
    ToggleSlowTrace(d, d.trace.slowTraceSet);
    int samples = 0;
    while (PcTraceState(d) != kSlowStopped && samples < 1000) {
      SlowTraceSample(d);
      ++samples;
    }
    EXPECT_EQ(samples, c.samples) << c.sampleTime << " " << c.amount;
    SlowTraceSample(d);  // stopped: records nothing more
    EXPECT_EQ(d.link.TraceRingIndex, c.samples);
  }
}

// The 1 kHz timer paces the samples; all records of one sample carry its time. Switching the
// display capture on stops the trace at its next sample.
TEST(SlowTrace, TimerSamplesTheStreamedValuesUntilTheCaptureTakesTheRing) {
  testing::LinkFixture f("sim");
  Durnax& d = f.d();
  d.traceStore.sizeKb = 64;
  ReserveTraceStore(d);
  f.run(Millis(500));
  TraceSet s = DefaultTraceSet();
  s.channels = {1, 2, 23};
  s.channelCount = 3;
  s.triggerMode = kManualTrigger;
  s.sampleTime = 5;
  TakeOverSlowTraceSet(d, s);
  ToggleSlowTrace(d, s);
  EXPECT_FALSE(d.config.CaptureFlag);
  f.run(Millis(5050));
  ASSERT_EQ(d.link.TraceRingIndex, 30);  // ten samples, 500 ms apart
  for (int i = 0; i < 30; ++i) {
    const TraceRecord& r = d.link.TraceRing[i];
    EXPECT_EQ(r.variable, s.channels[i % 3]);
    EXPECT_EQ(r.time, d.link.TraceRing[0].time + (i / 3) * 5000u);
  }
  d.config.CaptureFlag = true;
  f.run(Millis(500));
  EXPECT_EQ(PcTraceState(d), kSlowStopped);
}

// The display capture fills the same ring from the receive handler; its full halves reach
// the store at the chained tick, each record with its reception time.
TEST(SlowTrace, DisplayCaptureFillsTheStore) {
  testing::LinkFixture f("sim");
  Durnax& d = f.d();
  // A configuration that names every variable the converter streams.
  for (int v = 1; v < Configuration::kVariables; ++v) d.config.variableDefs[v].name.assign(1, 'V');
  d.traceStore.sizeKb = 64;
  ReserveTraceStore(d);
  ASSERT_TRUE(d.config.CaptureFlag);
  f.run(Millis(8000));
  ASSERT_GT(d.traceStore.writePos, 0u);
  const auto* block = f.machine().xms.block(d.traceStore.handle);
  std::uint32_t previous = 0;
  for (int i = 0; i < kTraceRingHalf; ++i) {
    const TraceRecord r = DecodeTraceRecord(block->data() + i * TraceRecord::kBytes);
    ASSERT_NE(r.variable, 0) << i;
    EXPECT_LE(r.variable, 223);
    EXPECT_GE(r.time, previous);
    previous = r.time;
  }
}

// Three channels: 341 samples fill places 0..1022; the 342nd fills 1023, which marks the
// first half, and goes on at 1024. A store of two pages takes the third page over the first.
TEST(SlowTrace, RingHalvesGoToTheStoreAndTheOldestPageIsOverwritten) {
  TraceStoreFixture f(16);
  Durnax& d = f.d();
  ASSERT_EQ(d.traceStore.sizeBytes, 16384u);
  f.slowSet({1, 2, 3}, kManualTrigger);
  ToggleSlowTrace(d, d.trace.slowTraceSet);
  auto sample = [&](int n) {
    for (int i = 0; i < n; ++i) {
      d.link.TraceClock += 1000;
      SlowTraceSample(d);
    }
  };
  sample(341);
  EXPECT_FALSE(d.link.ringFirstHalfFull);
  sample(1);
  EXPECT_TRUE(d.link.ringFirstHalfFull);
  EXPECT_EQ(d.link.TraceRingIndex, 1026);
  EXPECT_EQ(d.link.TraceRing[1024].time, d.link.TraceRing[1023].time);

  std::vector<std::uint32_t> firstTimes;
  for (int flush = 0; flush < 3; ++flush) {
    while (!d.link.ringFirstHalfFull && !d.link.ringSecondHalfFull) sample(1);
    const int half = d.link.ringFirstHalfFull ? 0 : kTraceRingHalf;
    firstTimes.push_back(d.link.TraceRing[half].time);
    FlushTraceRing(d);
    EXPECT_FALSE(d.link.ringFirstHalfFull || d.link.ringSecondHalfFull);
    EXPECT_EQ(d.traceStore.writePos, (flush + 1) % 2 * kTracePageBytes);
  }
  // The third page lies where the first was; the second stays and is now the oldest.
  EXPECT_EQ(f.page(0)[0].time, firstTimes[2]);
  EXPECT_EQ(f.page(kTracePageBytes)[0].time, firstTimes[1]);

  // Cleared, every page is empty and the next flush writes the first page.
  ClearTraceStore(d);
  EXPECT_EQ(d.traceStore.writePos, 0u);
  EXPECT_EQ(d.link.TraceRingIndex, 0);
  for (std::uint32_t p : {0u, kTracePageBytes})
    for (const TraceRecord& r : f.page(p)) ASSERT_EQ(r, TraceRecord{});
}

// With "debug" the timer keeps its standard rate and the idle poll moves the full halves.
TEST(SlowTrace, InDebugModeTheIdlePollFlushes) {
  TraceStoreFixture f(32);
  Durnax& d = f.d();
  d.ui.debugMode = true;
  for (int i = 0; i < kTraceRingSize; ++i) AppendTraceRecord(d.link, TraceRecord{5, 1, 2});
  IdlePoll(d);
  EXPECT_FALSE(d.link.ringFirstHalfFull || d.link.ringSecondHalfFull);
  EXPECT_EQ(d.traceStore.writePos, 2 * kTracePageBytes);
  EXPECT_EQ(f.page(kTracePageBytes)[1023], (TraceRecord{5, 1, 2}));
}

// Without a store nothing reads or writes the driver: a copy to handle 0 would be refused
// and its report would release every block. The ring, its flags and its index stay, the
// trace does not start, and the user hears of it once.
TEST(SlowTrace, WithoutAStoreEveryStoreOperationDoesNothing) {
  TraceStoreFixture f(1024, 384);
  Durnax& d = f.d();
  ASSERT_EQ(d.traceStore.handle, 0);
  const int blocks = d.xms.xmsHandleCount;
  for (int i = 0; i < 1500; ++i) AppendTraceRecord(d.link, TraceRecord{4, 1, 2});
  const auto ring = d.link.TraceRing;
  const auto index = d.link.TraceRingIndex;
  f.slowSet({4}, kManualTrigger);
  f.ui.watchFor("no trace store (not enough extended memory)");
  f.ui.feed({"Esc"});
  ToggleSlowTrace(d, d.trace.slowTraceSet);
  EXPECT_TRUE(f.ui.saw("no trace store (not enough extended memory)"));
  const auto beeps = [&] {
    int n = 0;
    for (const auto& e : f.ui.machine().speaker.log()) n += e.hz == 800;
    return n;
  };
  const int before = beeps();
  ToggleSlowTrace(d, d.trace.slowTraceSet);  // told once: a beep now
  EXPECT_EQ(beeps(), before + 1);
  EXPECT_EQ(PcTraceState(d), kSlowStopped);

  FlushTraceRing(d);
  ClearTraceStore(d);
  FindTraceData(d);
  bool last = false;
  EXPECT_FALSE(NextDataPage(d, true, last));
  EXPECT_TRUE(last);
  TimerInstall(d, kFastTickDivisor);
  f.ui.machine().delayMs(500);
  TimerRemove(d);

  EXPECT_TRUE(d.link.ringFirstHalfFull);
  EXPECT_EQ(d.link.TraceRingIndex, index);
  EXPECT_EQ(d.link.TraceRing, ring);
  EXPECT_EQ(d.traceStore.writePos, 0u);
  EXPECT_EQ(d.xms.xmsHandleCount, blocks);
  EXPECT_FALSE(f.ui.screenHas("XMS-Error"));
}

// After a driver failure has released every block the store's handle is no longer written.
TEST(SlowTrace, AStoreLostToADriverFailureIsNotWrittenAgain) {
  TraceStoreFixture f(16, 2048);
  Durnax& d = f.d();
  ASSERT_NE(d.traceStore.handle, 0);
  XmsFree(d, 0x7777);  // no such block: reported, every block released
  ASSERT_TRUE(f.ui.screenHas("XMS-Error"));
  d.screen.clrScr();
  d.link.ringFirstHalfFull = true;
  FlushTraceRing(d);
  EXPECT_FALSE(f.ui.screenHas("XMS-Error"));
  EXPECT_EQ(d.traceStore.handle, 0);
}

// Only slots within the count that name a variable are sampled: an empty slot would write
// records of variable 0, which read as the end of a page's data.
TEST(SlowTrace, EmptySlotsInsideTheCountAreNotSampled) {
  const struct {
    std::vector<std::int32_t> channels;
    std::int32_t count;
    std::vector<std::uint8_t> sampled;
  } cases[] = {
      {{4, 0, 6, 0}, 4, {4, 6}},
      {{0, 0, 9}, 3, {9}},
      {{4, 5, 6}, 2, {4, 5}},
      {{4, 300, -1, 6}, 4, {4, 6}},
      {{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 40, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {{0, 0}, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.channels) + " count " + std::to_string(c.count));
    TraceStoreFixture f;
    Durnax& d = f.d();
    TraceSet s = DefaultTraceSet();
    s.channels = {};
    std::copy(c.channels.begin(), c.channels.end(), s.channels.begin());
    s.channelCount = c.count;
    s.triggerMode = kManualTrigger;
    TakeOverSlowTraceSet(d, s);
    ToggleSlowTrace(d, s);
    SlowTraceSample(d);
    ASSERT_EQ(d.link.TraceRingIndex, c.sampled.size());
    for (std::size_t i = 0; i < c.sampled.size(); ++i)
      EXPECT_EQ(d.link.TraceRing[i].variable, c.sampled[i]) << i;
  }
}

// A trace set saved for another converter names variables this one does not have: the form
// drops them, the count follows, and the trace records only what it shows, so no page of
// the recording reads as empty.
TEST(SlowTrace, ASetOfAnotherConvertersVariablesRecordsOnlyWhatTheFormShows) {
  TraceSet saved = DefaultTraceSet();
  saved.channels = {1, 190, 2, 191, 3};
  saved.channelCount = 5;
  saved.triggerMode = kManualTrigger;
  const auto bytes = EncodeTraceSet(saved);
  testing::ProgramHarness h(testing::ProgramHarness::Options{
      .files = {{"DURNAX.INI", "TRACEBUFFERSIZE 64\r\n"},
                {"DURNAX.TSS", std::string(bytes.begin(), bytes.end())}},
      .link = "sim"});
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  Durnax& d = h.program();
  for (int i = 0; i < 60 && d.config.variableDefs[3].name.empty(); ++i) h.wait(Millis(500));
  ASSERT_FALSE(d.config.variableDefs[3].name.empty());
  ASSERT_TRUE(d.config.variableDefs[190].name.empty());
  h.wait(Millis(1000));
  h.press("A");
  h.press("1");
  ASSERT_TRUE(h.screenHas("State:"));
  h.press("F1");
  h.press("Esc");
  h.press("Esc");
  ASSERT_TRUE(h.waitForText("Main Menu"));
  h.wait(Millis(40000));  // 30 records a second: a page of 1024 and more
  ASSERT_EQ(PcTraceState(d), kSlowRunning);
  EXPECT_EQ(d.trace.slow.slowChannelCount, 3);
  const auto* block = h.machine().xms.block(d.traceStore.handle);
  ASSERT_NE(block, nullptr);
  ASSERT_GE(d.traceStore.writePos, kTracePageBytes);
  for (std::uint32_t at = 0; at < d.traceStore.writePos; at += TraceRecord::kBytes) {
    const TraceRecord r = DecodeTraceRecord(block->data() + at);
    ASSERT_EQ(r.variable, static_cast<std::uint16_t>(1 + (at / TraceRecord::kBytes) % 3)) << at;
  }
  // The set file written on the start counts what the form shows.
  const std::string file = testing::ReadFile(h.directory() / "DURNAX.TSS");
  ASSERT_EQ(file.size(), std::size_t{TraceSet::kBytes});
  const TraceSet written = DecodeTraceSet(reinterpret_cast<const std::uint8_t*>(file.data()));
  EXPECT_EQ(written.channelCount, 3);
  EXPECT_EQ(written.channels[2], 3);
  EXPECT_EQ(written.channels[3], 0);
}

// A trace started on its screen goes on while the user is in other screens, and a small
// store keeps only the newest pages.
TEST(SlowTrace, KeepsRecordingElsewhereAndOverwritesTheOldestPages) {
  testing::ProgramHarness h(testing::ProgramHarness::Options{
      .files = {{"DURNAX.INI", "TRACEBUFFERSIZE 16\r\n"}}, .link = "sim"});
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  Durnax& d = h.program();
  ASSERT_EQ(d.traceStore.sizeBytes, 16384u);
  TraceSet s = DefaultTraceSet();
  for (int i = 0; i < 10; ++i) s.channels[i] = i + 1;
  s.channelCount = 10;
  s.triggerMode = kManualTrigger;
  TakeOverSlowTraceSet(d, s);
  ToggleSlowTrace(d, s);
  const std::uint32_t start = d.link.TraceClock;
  h.press("8");  // File Operations
  ASSERT_TRUE(h.screenHas("File Operations"));
  h.wait(Millis(35000));  // 100 records a second: three pages
  h.press("Esc");
  EXPECT_EQ(PcTraceState(d), kSlowRunning);
  EXPECT_EQ(d.traceStore.writePos, kTracePageBytes);
  const auto* block = h.machine().xms.block(d.traceStore.handle);
  auto first = [&](std::uint32_t page) { return DecodeTraceRecord(block->data() + page); };
  const TraceRecord oldest = first(kTracePageBytes), newest = first(0);
  // Pages hold whole records, not whole samples: ten channels in turn.
  for (std::uint32_t at = 0; at < 2 * kTracePageBytes; at += TraceRecord::kBytes) {
    const TraceRecord r = first(at);
    ASSERT_GE(r.variable, 1) << at;
    ASSERT_LE(r.variable, 10) << at;
  }
  EXPECT_GT(oldest.time, start + 100000u);  // the first page, from the first 10 s, is gone
  EXPECT_GT(newest.time, oldest.time);
}

}  // namespace
}  // namespace durnax

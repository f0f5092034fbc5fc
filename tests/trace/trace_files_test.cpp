#include "trace/trace_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "config/file_operations.h"
#include "link/receive_interrupt.h"
#include "tests/harness/file_text.h"
#include "tests/harness/program_harness.h"
#include "tests/trace/trace_store_fixture.h"
#include "trace/trace_pages.h"
#include "trace/trace_ring.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TraceStoreFixture;
using testing::WriteFile;

std::string Bytes(const std::vector<std::uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

// Record i of a test recording: three variables in turn, each with its own value and time.
TraceRecord Numbered(int i) {
  return TraceRecord{static_cast<std::uint16_t>(i % 3 + 1), static_cast<std::int16_t>(-i),
                     static_cast<std::uint32_t>(i * 10 + 7)};
}

// A trace data file of `count` such records.
std::string TraceFile(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const auto b = EncodeTraceRecord(Numbered(i));
    out.append(b.begin(), b.end());
  }
  return out;
}

std::vector<std::string> TypedName(const std::string& name) {
  std::vector<std::string> keys;
  for (char c : name) keys.emplace_back(1, c);
  keys.emplace_back("Enter");
  return keys;
}

// --- trace set files ---------------------------------------------------------------------

TEST(TraceSetFile, SlotsLittleEndianAtFourTimesTheirNumberAndBackAgain) {
  TraceStoreFixture f;
  Durnax& d = f.d();
  TraceSet s = DefaultTraceSet();
  s.channels = {5, 17, 223};
  s.spareAfterChannels[0] = 0x01020304;  // kept as it came
  s.triggerLevel = -5;
  s.triggerAmount = 13107;
  s.sampleTime = 65535;
  s.triggerMode = kNegativeEdge;
  s.channelCount = 3;
  s.postTriggerSamples = 1400;
  s.converterTraceLength = 2000;
  s.spareAtEnd[1] = -1;
  ASSERT_TRUE(SaveTraceSetFile(d, kSlowTraceSetFile, s));
  std::vector<std::uint8_t> expected(128, 0);
  const auto put = [&](int slot, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) expected[slot * 4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(0, 5), put(1, 17), put(2, 223), put(10, 0x01020304), put(20, 0xFFFFFFFB), put(21, 13107);
  put(22, 65535), put(23, 1), put(27, 3), put(28, 1400), put(29, 2000), put(31, 0xFFFFFFFF);
  EXPECT_EQ(ReadFile(f.ui.directory() / "DURNAX.TSS"), Bytes(expected));

  TraceSet back;
  ASSERT_TRUE(LoadTraceSetFile(d, "durnax.tss", back));
  EXPECT_EQ(back, s);
}

TEST(TraceSetFile, ReadSetsAreRepairedShortOnesRefused) {
  struct Case {
    const char* what;
    std::string bytes;  // the file; "-" for none
    bool accepted;
    TraceSet expected;
  };
  TraceSet bad = DefaultTraceSet();
  bad.channels = {5, 6, 7, 300, 9, -1};
  bad.channelCount = 6;
  bad.triggerMode = 7;
  bad.sampleTime = 0;
  TraceSet repaired = bad;
  repaired.channels = {5, 6, 7, 0, 9, 0};
  repaired.triggerMode = kPositiveEdge;
  repaired.sampleTime = 1;
  const auto file = [](const TraceSet& s) {
    const auto b = EncodeTraceSet(s);
    return std::string(b.begin(), b.end());
  };
  TraceSet previous = DefaultTraceSet();
  previous.channels[0] = 42;
  const Case cases[] = {
      {"missing: the default", "-", true, DefaultTraceSet()},
      {"out of range slots", file(bad), true, repaired},
      {"longer: the first 128 bytes", file(repaired) + std::string(50, '\x7F'), true, repaired},
      {"short: refused", file(repaired).substr(0, 100), false, previous},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TraceStoreFixture f;
    if (c.bytes != "-") WriteFile(f.ui.directory() / "DURNAX.TSF", c.bytes);
    f.ui.watchFor("Cannot read DURNAX.TSF: only 100 of 128 bytes");
    f.ui.feed({"Esc"});
    TraceSet set = previous;
    EXPECT_EQ(LoadTraceSetFile(f.d(), kFastTraceSetFile, set), c.accepted);
    EXPECT_EQ(set, c.expected);
    EXPECT_EQ(f.ui.saw("Cannot read DURNAX.TSF: only 100 of 128 bytes"), !c.accepted);
  }
}

TEST(TraceSetFile, BothAreLoadedAtStartUpAndF1SavesTheScreensSet) {
  TraceSet slow = DefaultTraceSet();
  slow.channels = {2, 3};
  slow.channelCount = 2;
  const auto b = EncodeTraceSet(slow);
  testing::ProgramHarness h(
      testing::ProgramHarness::Options{.files = {{"DURNAX.TSS", std::string(b.begin(), b.end())}}});
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  Durnax& d = h.program();
  EXPECT_EQ(d.trace.slowTraceSet, slow);
  EXPECT_EQ(d.trace.fastTraceSet, DefaultTraceSet());
  EXPECT_EQ(d.trace.slow.slowTraceState, kSlowStopped);

  TraceSet edited = slow;
  edited.sampleTime = 9;
  ToggleSlowTrace(d, edited);
  EXPECT_EQ(d.trace.slow.slowTraceState, kSlowRunning);
  ToggleSlowTrace(d, edited);
  EXPECT_EQ(d.trace.slow.slowTraceState, kSlowStopped);
  const auto e = EncodeTraceSet(edited);
  EXPECT_EQ(ReadFile(h.directory() / "DURNAX.TSS"), std::string(e.begin(), e.end()));
}

// --- trace data files ----------------------------------------------------------------------

// Pages of 1024 records, oldest first, the last filled up with empty records; a store of two
// pages that has taken three and a few records gives its oldest page, the third, first, and
// the records left in the ring after it; an empty store gives an empty file.
TEST(TraceDataFile, SaveWritesThePagesThatHoldDataOldestFirst) {
  struct Case {
    int records;
    int firstSaved;  // number of the first record in the file
    int pages;
  };
  for (const Case c : {Case{1500, 0, 2}, Case{3 * 1024 + 10, 2048, 2}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.records);
    TraceStoreFixture f(16);
    Durnax& d = f.d();
    d.config.CaptureFlag = false;
    for (int i = 0; i < c.records; ++i) {
      AppendTraceRecord(d.link, Numbered(i));
      FlushTraceRing(d);
    }
    FindTraceData(d);
    f.ui.feed(TypedName("run"));
    SaveTrace(d);
    EXPECT_EQ(d.config.traceFileName, "RUN.TRC");
    EXPECT_FALSE(d.ui.editorEscaped);
    std::string expected;
    for (int p = 0; p < c.pages; ++p) {
      for (int i = 0; i < kTraceRingHalf; ++i) {
        const int n = c.firstSaved + p * kTraceRingHalf + i;
        const auto b = EncodeTraceRecord(n < c.records ? Numbered(n) : TraceRecord{});
        expected.append(b.begin(), b.end());
      }
    }
    EXPECT_EQ(ReadFile(f.ui.directory() / "RUN.TRC"), expected);
  }
}

// Pages land in the emptied store from page 0 on; the last is filled up with empty records.
// A slow trace that was recording stops: its next half would overwrite the loaded pages.
TEST(TraceDataFile, LoadFillsTheStoreFromItsFirstPage) {
  struct Case {
    int records;
    std::uint32_t writePos;
  };
  for (const Case c : {Case{1500, 0}, Case{2048, 0}, Case{3 * 1024, 8192}}) {
    SCOPED_TRACE(c.records);
    TraceStoreFixture f(16);
    Durnax& d = f.d();
    WriteFile(f.ui.directory() / "RUN.TRC", TraceFile(c.records));
    d.trace.slow.slowTraceState = kSlowRunning;
    f.ui.feed(TypedName("run"));
    LoadTrace(d);
    EXPECT_EQ(d.trace.slow.slowTraceState, kSlowStopped);
    EXPECT_FALSE(d.config.CaptureFlag);
    EXPECT_FALSE(d.ui.editorEscaped);
    EXPECT_EQ(d.config.traceFileName, "RUN.TRC");
    EXPECT_EQ(d.traceStore.writePos, c.writePos);
    // A file larger than the store leaves its last pages: page 3 over page 1.
    const int firstPage = c.records > 2048 ? 2 : 0;
    const std::vector<TraceRecord> page0 = f.page(0), page1 = f.page(8192);
    EXPECT_EQ(page0[0], Numbered(firstPage * 1024));
    for (int i = 0; i < kTraceRingHalf; ++i) {
      const int n = 1024 + i;
      EXPECT_EQ(page1[i], n < c.records ? Numbered(n) : TraceRecord{}) << i;
    }
  }
}

TEST(TraceDataFile, LoadedAndSavedAgainTheFileIsTheSame) {
  TraceStoreFixture f(32);
  Durnax& d = f.d();
  const std::string original = TraceFile(2048 + 700);
  WriteFile(f.ui.directory() / "A.TRC", original);
  f.ui.feed(TypedName("a"));
  LoadTrace(d);
  FindTraceData(d);
  f.ui.feed(TypedName("b"));
  SaveTrace(d);
  std::string padded = original;
  padded.resize(3 * 8192, '\0');
  EXPECT_EQ(ReadFile(f.ui.directory() / "B.TRC"), padded);
}

// A file that is no trace data is refused with a warning naming it; the store, the capture
// and the name stay, and editorEscaped tells that nothing was loaded.
TEST(TraceDataFile, DamagedOrMissingFilesChangeNothing) {
  struct Case {
    const char* name;
    std::size_t bytes;  // 0: no file
    const char* warning;
  };
  const Case cases[] = {
      {"bad", 1001, "Cannot read BAD.TRC: not a whole number of trace records"},
      {"huge", kLargestTraceFileBytes + 8, "Cannot read HUGE.TRC: larger than any trace store"},
      {"none", 0, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceStoreFixture f(16);
    Durnax& d = f.d();
    for (int i = 0; i < 1024; ++i) AppendTraceRecord(d.link, Numbered(i));
    FlushTraceRing(d);
    const std::vector<TraceRecord> before = f.page(0);
    if (c.bytes)
      WriteFile(f.ui.directory() / (std::string(c.name) + ".TRC"),
                TraceFile(0) + std::string(c.bytes, '\1'));
    f.ui.watchFor(c.warning);
    std::vector<std::string> keys = TypedName(c.name);
    keys.emplace_back("Esc");
    f.ui.feed(keys);
    LoadTrace(d);
    EXPECT_TRUE(f.ui.saw(c.warning));
    EXPECT_EQ(f.page(0), before);
    EXPECT_EQ(d.traceStore.writePos, 8192u);
    EXPECT_TRUE(d.config.CaptureFlag);
    EXPECT_EQ(d.config.traceFileName, "TRACE");
    EXPECT_TRUE(d.ui.editorEscaped);
  }
}

// From File Operations the file holds what the store holds at that moment, the records
// still in the ring included.
TEST(TraceDataFile, FileOperationsSavesTheRecordsStillInTheRing) {
  TraceStoreFixture f(16);
  Durnax& d = f.d();
  d.config.CaptureFlag = false;
  for (int i = 0; i < 10; ++i) AppendTraceRecord(d.link, Numbered(i));
  std::vector<std::string> keys = {"3"};
  for (const auto& k : TypedName("ring")) keys.push_back(k);
  keys.emplace_back("0");
  f.ui.feed(keys);
  FileOperationsMenu(d);
  std::string expected = TraceFile(10);
  expected.resize(8192, '\0');
  EXPECT_EQ(ReadFile(f.ui.directory() / "RING.TRC"), expected);
  EXPECT_EQ(d.link.TraceRingIndex, 0);
}

}  // namespace
}  // namespace durnax

// The built program's traces against the built-in simulator, driven by key scripts: the PC
// slow trace and the converter's fast trace set up on their screens, recorded, and saved with
// "SAVE Trace". The saved files are decoded here from the record layout alone: 8 bytes a
// record, variable number (u16), raw value (i16) and time in 0.1 ms (u32), each low byte
// first, in whole pages of 1024 records.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace {

using durnax::testing::ReadFile;
using durnax::testing::TempDir;

struct Record {
  int variable;
  int value;
  std::uint32_t time;
};

// The records of a trace file, or a failure when the file is not whole pages.
std::vector<Record> DecodeTraceFile(const std::string& bytes) {
  EXPECT_GT(bytes.size(), 0u);
  EXPECT_EQ(bytes.size() % 8192, 0u);
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  std::vector<Record> records;
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    const int value = static_cast<int>(byte(at + 2) | byte(at + 3) << 8);
    records.push_back({static_cast<int>(byte(at) | byte(at + 1) << 8),
                       value >= 0x8000 ? value - 0x10000 : value,
                       byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24});
  }
  return records;
}

// The records up to the first empty one; every record after it must be 8 zero bytes.
std::vector<Record> RecordsBeforePadding(const std::vector<Record>& all) {
  std::size_t n = 0;
  while (n < all.size() && all[n].variable != 0) ++n;
  for (std::size_t i = n; i < all.size(); ++i) {
    EXPECT_EQ(all[i].variable, 0) << i;
    EXPECT_EQ(all[i].value, 0) << i;
    EXPECT_EQ(all[i].time, 0u) << i;
  }
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)};
}

int RunScript(const TempDir& dir, const std::string& script) {
  std::ofstream(dir / "s.txt") << script;
  const std::string cmd = "cd '" + dir.path().string() + "' && '" + DURNAX_BINARY +
                          "' --headless --virtual-time --sim --script s.txt DEFAULT"
                          " </dev/null >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// From the trace screen left with F2 to the file saved under `name` and the program's end.
std::string SaveTraceAndQuit(const std::string& name) {
  return "key F2\n"
         "wait-text \"Enhanced Trace Modes\"\n"
         "wait 1s\n"
         "key Esc\n"
         "wait-text \"File Operations\"\n"
         "wait 1s\n"
         "key 8\n"
         "wait-text \"SAVE Trace\"\n"
         "key 3\n"
         "wait-text \"Select File\"\n"
         "type " +
         name +
         "\n"
         "key Enter\n"
         "wait 2s\n"
         "key Esc\n"
         "wait 1s\n" +
         durnax::testing::QuitFromMainMenuLines();
}

constexpr int kSpeed = 1, kMotorSpeed = 2, kBatteryVoltage = 12;

// Speed, motor speed and battery voltage every 0.1 s, started while the vehicle stands, with
// a positive edge at 20 km/h and 2 s after it: the trace triggers and stops by itself.
TEST(TraceScript, SlowTraceTriggersStopsAndItsRecordsAreSaved) {
  const TempDir dir("e2e-slowtrace");
  ASSERT_EQ(RunScript(dir,
                      "wait-text \"SW: <VCSW\" 30s\n"
                      "key A 1\n"
                      "wait-text \"PC long time trace\"\n"
                      "key Enter\n"
                      "wait-text \"Select Variable\"\n"
                      "key Enter Down Enter\n"
                      "wait-text \"Select Variable\"\n"
                      "type N_MOTOR\n"
                      "key Enter Down Enter\n"
                      "wait-text \"Select Variable\"\n"
                      "type U_BAT\n"
                      "key Enter A-l\n"
                      "type 20\n"
                      "key Enter A-d 2 Enter\n"
                      // The drive cycle's standstill: from 30 s to 43 s of every 40 s.
                      "wait 20s\n"
                      "key F1\n"
                      "wait-text \"< running >\"\n"
                      "wait-text \"< triggered >\" 60s\n"
                      "wait-text \"< stopped >\" 10s\n" +
                          SaveTraceAndQuit("SLOW")),
            0)
      << ReadFile(dir / "err.txt");

  const auto records = RecordsBeforePadding(DecodeTraceFile(ReadFile(dir / "SLOW.TRC")));
  ASSERT_EQ(records.size() % 3, 0u);
  ASSERT_GE(records.size(), 3u);
  int trigger = -1;
  for (std::size_t s = 0; s < records.size() / 3; ++s) {
    const Record* sample = &records[3 * s];
    EXPECT_EQ(sample[0].variable, kSpeed);
    EXPECT_EQ(sample[1].variable, kMotorSpeed);
    EXPECT_EQ(sample[2].variable, kBatteryVoltage);
    EXPECT_EQ(sample[1].time, sample[0].time);
    EXPECT_EQ(sample[2].time, sample[0].time);
    if (s > 0) {
      EXPECT_EQ(sample[0].time - records[3 * (s - 1)].time, 1000u) << s;
    }
    if (trigger < 0 && sample[0].value > 200) trigger = static_cast<int>(s);
  }
  // Recorded before the edge, then the trigger sample and 21 more (2 s of 0.1 s and one).
  EXPECT_GT(trigger, 0);
  EXPECT_EQ(static_cast<int>(records.size() / 3) - trigger, 22);
}

// Speed and motor speed every 2 ms in the converter, half of its 1000 samples before a
// positive edge at 20 km/h: written with F5, started with F1, read back with F3.
TEST(TraceScript, FastTraceWrittenStartedAndReadBackFillsTheStore) {
  const TempDir dir("e2e-fasttrace");
  ASSERT_EQ(RunScript(dir,
                      "wait-text \"SW: <VCSW\" 30s\n"
                      "key A 2\n"
                      "wait-text \"Converter internal trace\"\n"
                      "key Enter\n"
                      "wait-text \"Select Variable\"\n"
                      "key Enter Down Enter\n"
                      "wait-text \"Select Variable\"\n"
                      "type N_MOTOR\n"
                      "key Enter A-t 2 Enter A-l\n"
                      "type 20\n"
                      "key Enter\n"
                      "wait 500ms\n"
                      "dump-attr edited.attr\n"
                      "key F5\n"
                      "wait 3s\n"
                      "dump-attr written.attr\n"
                      "key F1\n"
                      "wait-text \"< running >\"\n"
                      "wait-text \"< triggered >\" 60s\n"
                      "wait-text \"< stopped >\" 10s\n"
                      "key F3\n"
                      "wait-text \"Reading recorded data:\"\n"
                      "wait 30s\n" +
                          SaveTraceAndQuit("FAST")),
            0)
      << ReadFile(dir / "err.txt");

  // The note of a set the converter does not hold (white on red in row 5 from column 24)
  // goes once the set is written.
  EXPECT_EQ(ReadFile(dir / "edited.attr").substr(4 * 240 + 23 * 3, 2), "4F");
  EXPECT_EQ(ReadFile(dir / "written.attr").substr(4 * 240 + 23 * 3, 2), "33");

  const auto all = DecodeTraceFile(ReadFile(dir / "FAST.TRC"));
  const auto records = RecordsBeforePadding(all);
  ASSERT_EQ(all.size(), 2048u);
  ASSERT_EQ(records.size(), 2000u);
  for (std::size_t r = 0; r < records.size(); ++r) {
    EXPECT_EQ(records[r].variable, r % 2 ? kMotorSpeed : kSpeed) << r;
    ASSERT_EQ(records[r].time, r / 2 * 20) << r;
  }
  // The converter's trigger sample is the first after the 500 before it.
  EXPECT_LT(records[2 * 499].value, 200);
  EXPECT_GE(records[2 * 500].value, 200);
}

// The set a first start offers (speed on channel 1) is the set the converter holds once
// written: read back with F4 it leaves no note.
TEST(TraceScript, TheStartingFastSetReadsBackAsWritten) {
  const TempDir dir("e2e-fastdefault");
  ASSERT_EQ(RunScript(dir,
                      "wait-text \"SW: <VCSW\" 30s\n"
                      "key A 2\n"
                      "wait-text \"Converter internal trace\"\n"
                      "key F5\n"
                      "wait 3s\n"
                      "key F4\n"
                      "wait 3s\n"
                      "dump-attr read.attr\n"
                      "key Esc\n"
                      "wait 1s\n"
                      "key Esc\n"
                      "wait 1s\n" +
                          durnax::testing::QuitFromMainMenuLines()),
            0)
      << ReadFile(dir / "err.txt");
  EXPECT_EQ(ReadFile(dir / "read.attr").substr(4 * 240 + 23 * 3, 2), "33");
}

}  // namespace

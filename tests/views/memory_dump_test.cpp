#include "views/memory_dump.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/durnax.h"
#include "platform/pc/program_halt.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/file_text.h"
#include "tests/harness/link_fixture.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

using testing::LinkFixture;

// The memory dump against the simulated converter, its screen drawn.
class MemoryDumpSim : public ::testing::Test {
 protected:
  void SetUp() override {
    f.run(Millis(200));
    // The link is up; a re-synchronisation would read the configuration between the keys.
    d().config.resyncPending = false;
    ResetDumpState(d());
  }
  Durnax& d() { return f.d(); }
  sim::Converter& conv() { return f.sim().converter(); }
  std::uint32_t reads(std::uint8_t code) { return conv().commandCount(code); }
  std::string row(int r) { return f.ui.row(r); }
  // The hexadecimal field of byte i in a dump row.
  std::string hexAt(int r, int i) { return row(r).substr(11 + 3 * i, 2); }
  // Runs the screen with these keys and ends it with Esc.
  void Run(const std::vector<std::string>& keys) {
    f.ui.feed(keys);
    f.ui.feed({"Esc"});
    MemoryDump(d());
  }
  // Runs the screen with these keys and leaves it standing when they run out.
  void Show(const std::vector<std::string>& keys) {
    f.ui.feed(keys);
    EXPECT_THROW(MemoryDump(d()), ProgramHalt);
  }

  LinkFixture f;
};

TEST_F(MemoryDumpSim, RamRowsStartAtTheAddressAndContinueOnMultiplesOfSixteen) {
  EnterDumpRange(d(), "1234,10", DumpKind::kRam);
  const std::string& cmd = d().link.currentCommand;
  EXPECT_EQ(cmd.substr(1), std::string("\xE0\x34\x12\x00\x0F", 5));
  EXPECT_EQ(row(6).substr(3, 6), "001234");
  EXPECT_EQ(row(6).substr(11, 12), std::string(12, ' '));  // positions 0..3 empty
  EXPECT_EQ(hexAt(6, 4), ByteToHex(conv().memoryByte(0x1234, 0)));
  EXPECT_EQ(row(6)[60 + 4], static_cast<char>(conv().memoryByte(0x1234, 0)));
  EXPECT_EQ(d().machine.video.attribute(61 + 4, 6), 0x3F);
  EXPECT_EQ(row(6)[11 + 3 * 7 + 2], '-');
  EXPECT_EQ(row(7).substr(3, 6), "001240");
  EXPECT_EQ(hexAt(7, 3), ByteToHex(conv().memoryByte(0x1243, 0)));
  EXPECT_EQ(hexAt(7, 4), "  ");  // 16 bytes in all
  EXPECT_EQ(row(8).substr(3, 6), "      ");
  EXPECT_EQ(d().memoryDump.dumpAddress, 0x1244u);
  EXPECT_EQ(row(24).substr(69, 9), "<single> ");
}

TEST_F(MemoryDumpSim, RamEntriesSetAddressAndLengthOrAreIgnored) {
  struct Case {
    const char* entry;
    std::uint32_t address;  // dumpAddress before the dump
    int count;              // dumpCountMinusOne
    bool dumped;
  };
  const Case cases[] = {
      {"FA00,10", 0xFA00, 0x0F, true},  {"FA10", 0xFA10, 0x0F, true},  // keeps the length
      {"FA00,0", 0xFA00, 255, true},    {"FA00,100", 0xFA00, 255, true},
      {"FA00,FFFF", 0xFA00, 255, true}, {"FA00;20", 0xFA00, 0x1F, true},
      {"FA00,xyz", 0xFA00, 0x1F, true},  // a bad length keeps the last one
      {"FA00,10,5", 0, 0, false},       {"", 0, 0, false},
      {"ZZ,10", 0, 0, false},
  };
  d().memoryDump.dumpCountMinusOne = 0x0F;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const MemoryDumpState before = d().memoryDump;
    const std::uint32_t count = reads(command::kReadMemory);
    EnterDumpRange(d(), c.entry, DumpKind::kRam);
    EXPECT_EQ(reads(command::kReadMemory), count + (c.dumped ? 1u : 0u));
    if (!c.dumped) {
      EXPECT_EQ(d().memoryDump.dumpAddress, before.dumpAddress);
      EXPECT_EQ(d().memoryDump.dumpCountMinusOne, before.dumpCountMinusOne);
      continue;
    }
    EXPECT_EQ(d().memoryDump.dumpStart, c.address);
    EXPECT_EQ(d().memoryDump.dumpCountMinusOne, c.count);
    EXPECT_EQ(d().memoryDump.dumpAddress, c.address + c.count + 1u);
  }
}

TEST_F(MemoryDumpSim, EepromStartIsLimitedAndABadEntryBeeps) {
  EnterDumpRange(d(), "80", DumpKind::kEeprom);
  EXPECT_EQ(row(6).substr(3, 6), "000700");
  EXPECT_EQ(row(21).substr(3, 6), "0007F0");
  EXPECT_EQ(d().memoryDump.eepromBlock, 0x80);
  EXPECT_EQ(row(24).substr(69, 9), "<EEPROM> ");
  // Block 0 holds parameter 1 at bytes 2 and 3.
  EnterDumpRange(d(), "0", DumpKind::kEeprom);
  const std::uint16_t p1 = conv().eepromParameter(1);
  EXPECT_EQ(hexAt(6, 2), ByteToHex(static_cast<std::uint8_t>(p1)));
  EXPECT_EQ(hexAt(6, 3), ByteToHex(static_cast<std::uint8_t>(p1 >> 8)));

  for (const char* entry : {"401", "", "G", "10 20"}) {
    SCOPED_TRACE(entry);
    const std::uint32_t count = reads(command::kReadEeprom);
    f.machine().speaker.clearLog();
    EnterDumpRange(d(), entry, DumpKind::kEeprom);
    EXPECT_EQ(reads(command::kReadEeprom), count);
    ASSERT_FALSE(f.machine().speaker.log().empty());
    EXPECT_EQ(f.machine().speaker.log().front().hz, 800u);
  }
}

TEST_F(MemoryDumpSim, NextContinuesAfterASingleDumpAndMovesByTheLengthInRefreshMode) {
  Show({"A", "1", "0", "0", ",", "1", "0", "Enter", "N"});
  EXPECT_EQ(row(6).substr(3, 6), "000110");
  EXPECT_EQ(d().memoryDump.dumpAddress, 0x120u);

  // Refresh mode reads the same range until a key comes; N moves it on by its length.
  Show({"A", "2", "0", "0", ",", "1", "0", "Enter", "T", "wait:300", "N", "wait:300"});
  EXPECT_EQ(row(6).substr(3, 6), "000210");
  EXPECT_EQ(row(24).substr(69, 9), "<refresh>");
  EXPECT_EQ(d().memoryDump.dumpAddress, 0x210u);
  EXPECT_TRUE(d().memoryDump.dumpRefresh);
  // A new visit reads at once while refresh mode stays on; T ends it.
  const std::uint32_t count = reads(command::kReadMemory);
  Run({"wait:300", "T"});
  EXPECT_GT(reads(command::kReadMemory), count + 1);
  EXPECT_FALSE(d().memoryDump.dumpRefresh);
}

// A record of DURDUMP.TXT as the screen stands after "A 1234,10": the time stamp, then
// columns 2..78 of rows 3..22.
std::string ExpectedRecord(sim::Converter& conv) {
  std::vector<std::string> rows(20, std::string(77, ' '));
  auto put = [&](int row, int column, const std::string& text) {
    for (std::size_t k = 0; k < text.size(); ++k) rows[row - 3][column - 2 + k] = text[k];
  };
  put(4, 5, "Addr    0  1  2  3  4  5  6  7- 8  9  A  B  C  D  E  F     characters");
  put(6, 4, "001234");
  put(7, 4, "001240");
  for (std::uint32_t a = 0x1234; a < 0x1244; ++a) {
    const int row = a < 0x1240 ? 6 : 7;
    const int i = static_cast<int>(a % 16);
    const std::uint8_t b = conv.memoryByte(a, 0);
    std::string cell = ByteToHex(b);
    cell += i == 7 ? '-' : ' ';
    put(row, 12 + 3 * i, cell);
    put(row, 61 + i, std::string(1, static_cast<char>(b)));
  }
  std::string record = "01.03.1999  08:00\r\n";
  for (const std::string& r : rows) record += r + "\r\n";
  return record;
}

TEST_F(MemoryDumpSim, EveryFileDumpAppendsATimeStampedRecordOfTheScreen) {
  Run({"A", "1", "2", "3", "4", ",", "1", "0", "Enter", "F", "F"});
  const std::string record = ExpectedRecord(conv());
  ASSERT_EQ(record.size(), 19u + 20u * 79u);
  EXPECT_EQ(testing::ReadFile(f.ui.directory() / "DURDUMP.TXT"), record + record);
}

// A FIFO named like the dump file is refused with a warning, and the screen goes on; its
// reader (there so that an open that waits shows as a write) gets nothing.
TEST_F(MemoryDumpSim, ADumpFileThatIsNoRegularFileIsRefusedWithAWarning) {
  const std::filesystem::path fifo = f.ui.directory() / "DURDUMP.TXT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  f.ui.watchFor("not a regular file");
  f.ui.watchFor("Dump copied");
  Run({"A", "1", "0", "Enter", "F", "x"});
  EXPECT_TRUE(f.ui.saw("not a regular file"));
  EXPECT_FALSE(f.ui.saw("Dump copied"));
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
}

TEST(MemoryDump, NoReplyShowsTheAddressAndTheWarning) {
  LinkFixture f("none");
  ResetDumpState(f.d());
  f.ui.watchFor("NO data received");
  f.ui.feed({"A", "5", "0", "Enter"});
  EXPECT_THROW(MemoryDump(f.d()), ProgramHalt);
  EXPECT_TRUE(f.ui.saw("NO data received"));
  EXPECT_EQ(f.ui.row(6).substr(3, 9), "000050   ");
  EXPECT_EQ(f.ui.row(7).substr(3, 6), "      ");
  EXPECT_EQ(f.d().memoryDump.dumpAddress, 0x50u);  // nothing shown, nothing passed
}

}  // namespace
}  // namespace durnax

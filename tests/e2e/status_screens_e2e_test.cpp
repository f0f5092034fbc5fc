// The built program's memory dump, error buffers and utility screens against the built-in
// simulator, driven by a key script; and the service desk's access code command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using durnax::testing::ReadFile;
using durnax::testing::RunDurnax;

// Returns true when `part` appears anywhere in `text`; an empty `part` always counts as found.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StatusScreensScript, EveryScreenAgainstTheSimulator) {
  const durnax::testing::TempDir dir("e2e-status");
  // wait-text waits for text on the screen, with an optional timeout; key sends named keys; type
  // enters characters; dump writes the screen to a file. The dump asks for length 10 from address
  // 1234. Waiting for the row labelled 001240 makes sure the dump is on screen before F copies it
  // to DURDUMP.TXT.
  std::ofstream(dir / "s.txt") << "wait-text \"SW: <VCSW 3.17 K390>\" 30s\n"
                                  "wait-text \"Main Menu\"\n"
                                  "key 3\n"
                                  "wait-text \"Convertor Memory Dump\"\n"
                                  "key A\n"
                                  "wait-text \"StartAdr,Length:\"\n"
                                  "type 1234,10\n"
                                  "key Enter\n"
                                  "wait-text \"001240\"\n"
                                  "key F\n"
                                  "wait-text \"Dump copied to DURDUMP.TXT\"\n"
                                  "key Esc\n"
                                  "key 5\n"
                                  "wait-text \"Last 15 Errors\"\n"
                                  "key 2\n"
                                  "wait-text \" Error Counters\"\n"
                                  "dump counters.txt\n"
                                  "key Esc\n"
                                  "key 1\n"
                                  "wait-text \" Errorsequenz\"\n"
                                  "dump sequence.txt\n"
                                  "key Esc\n"
                                  "key 0\n"
                                  "key 9\n"
                                  "wait-text \"Software version\"\n"
                                  "key 1\n"
                                  "wait-text \"Serial number\"\n"
                                  "dump status.txt\n"
                                  "key Enter\n"
                                  "key 2\n"
                                  "wait-text \"Operation time\"\n"
                                  "dump statistic.txt\n"
                                  "key Esc\n"
                                  "key 7\n"
                                  "wait-text \"Random=\"\n"
                                  "key Esc\n"
                                  "key 0\n"
                                  "key 0\n"
                                  "wait-text \"Quit DURNAX?\"\n"
                                  "key y\n";
  // Virtual time and the built-in simulator make the waits independent of the wall clock. Status 0
  // means the script reached "Quit DURNAX?" and answered y.
  ASSERT_EQ(RunDurnax(dir, "--headless --virtual-time --sim --script s.txt DEFAULT"), 0)
      << ReadFile(dir / "err.txt");

  const std::string dump = ReadFile(dir / "DURDUMP.TXT");
  // The time stamp line is 17 characters plus CRLF, making 19 bytes. Each of the 20 rows is 77
  // characters plus CRLF, making 79 bytes. That gives 19 + 1580 = 1599 bytes in all.
  ASSERT_EQ(dump.size(), 19u + 20u * 79u);  // one record: the time stamp and 20 rows
  EXPECT_EQ(dump.substr(0, 16), "01.03.1999  08:0");
  // Row 1 is the column header. Row 3 begins at the entered address and row 4 at 001240.
  EXPECT_EQ(dump.substr(19 + 79, 16), "   Addr    0  1 ");
  EXPECT_EQ(dump.substr(19 + 3 * 79, 8), "  001234");
  EXPECT_EQ(dump.substr(19 + 4 * 79, 8), "  001240");
  // Both branches of the ternary give 79. The loop checks for CRLF at 17, then 96, 175 and so on
  // up to 1597, which is 21 line ends in total.
  for (std::size_t end = 17; end < dump.size(); end += (end == 17 ? 79 : 79))
    ASSERT_EQ(dump.substr(end, 2), "\r\n") << end;

  const std::string counters = ReadFile(dir / "counters.txt");
  // Each counter row is laid out as a right-aligned count, a box-drawing bar, then the error text.
  EXPECT_TRUE(Has(counters, "  3 │ Checksum")) << counters;
  EXPECT_TRUE(Has(counters, "  9 │ Low cell voltage")) << counters;
  EXPECT_TRUE(Has(counters, "  2 │ Seat switch open")) << counters;
  EXPECT_TRUE(Has(ReadFile(dir / "sequence.txt"), "Pedal fault"));
  const std::string status = ReadFile(dir / "status.txt");
  EXPECT_TRUE(Has(status, "VCSW   : VCSW 3.17 K390")) << status;
  EXPECT_TRUE(Has(status, "K390 traction converter 80 V / 450 A")) << status;
  const std::string statistic = ReadFile(dir / "statistic.txt");
  EXPECT_TRUE(Has(statistic, "Operation time : ")) << statistic;
  EXPECT_TRUE(Has(statistic, " kWh")) << statistic;
}

TEST(AccessCodeCommand, PrintsTheResponseForAKeyOnlyItsOwnerMayRead) {
  const durnax::testing::TempDir dir("e2e-access");
  durnax::testing::WriteFile(dir / "desk.key", "service-desk-key-0001");
  fs::permissions(dir / "desk.key", fs::perms::owner_read | fs::perms::owner_write);
  // The key file is readable only by its owner. The code and key produce the fixed response that
  // the next line compares.
  EXPECT_EQ(RunDurnax(dir, "--access-code 01234 --access-key-file desk.key"), 0);
  EXPECT_EQ(ReadFile(dir / "out.txt"), "42035\n");

  struct Case {
    const char* arguments;
    int status;
    const char* error;
  };
  // Two inputs are outside the code's range: six digits, and a non-digit. Both, and a code given
  // without a key file, are usage errors with status 2. A key file that does not exist gives
  // status 1.
  const Case cases[] = {
      {"--access-code 123456 --access-key-file desk.key", 2, "from 0 to 99999"},
      {"--access-code 12x --access-key-file desk.key", 2, "from 0 to 99999"},
      {"--access-code 1", 2, "go together"},
      {"--access-code 1 --access-key-file none.key", 1, "none.key: not found"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunDurnax(dir, c.arguments), c.status) << c.arguments;
    EXPECT_TRUE(Has(ReadFile(dir / "err.txt"), c.error)) << ReadFile(dir / "err.txt");
    // A failed run prints no response at all.
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");
  }
  // A key file that its group can also read is refused with status 1. The message tells the user
  // how to fix the permissions.
  fs::permissions(dir / "desk.key", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(RunDurnax(dir, "--access-code 1 --access-key-file desk.key"), 1);
  const std::string err = ReadFile(dir / "err.txt");
  EXPECT_TRUE(Has(err, "run chmod 600 desk.key")) << err;
  // The refusal message must not contain the key's contents.
  EXPECT_FALSE(Has(err, "service-desk-key"));
}

}  // namespace

/*
 * Tests the screen that compares the converter's parameter values with a parameter file, and the
 * restore of a backup that opens the same screen, all against the simulated converter. Each test
 * queues its keys and the texts to watch for before it calls the routine that opens the screen.
 * The routine then consumes those keys while it waits for input, and saw() reports afterwards
 * whether a watched text appeared on the screen. fileWith builds the file a test loads, so that it
 * differs from the converter only where the test asks.
 */
#include "editors/parameter_compare_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/durnax.h"
#include "config/file_operations.h"
#include "editors/backup_restore.h"
#include "editors/parameter_backup.h"
#include "editors/parameter_file.h"
#include "link/config_upload.h"
#include "link/parameter_exchange.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/file_text.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::TypedName;
using testing::WriteFile;

// The compare screen against the simulated converter, its configuration read, at the full
// user level.
class CompareScreen : public ::testing::Test {
 protected:
  // The 200 ms run lets the link come up before the configuration is read. Every test relies on
  // parameter 3 being SPD_LIMIT_SLOW.
  void SetUp() override {
    f.run(Millis(200));
    ReadConfiguration(d());
    d().config.userLevel = 0;
    ASSERT_EQ(d().config.parameterDefs[3].name, "SPD_LIMIT_SLOW");
  }
  Durnax& d() { return f.d(); }
  sim::Converter& conv() { return f.sim().converter(); }
  // The converter's parameters as a file, with these raw values instead.
  std::string fileWith(const std::vector<std::pair<int, std::uint16_t>>& values) {
    // Works on a copy, so the live table keeps the converter's values and the file differs only at
    // the listed numbers.
    Configuration c = d().config;
    for (const auto& [n, raw] : values) c.parameterDefs[n].value = raw;
    return ParameterFileText(c);
  }

  LinkFixture f;
};

TEST_F(CompareScreen, MarkedLinesAreWrittenAndTheRestStayListed) {
  // Reading every value first makes the table equal to the converter, so the five raw values in
  // the file are the only differences listed.
  ReadAllParameters(d());
  const std::vector<std::pair<int, std::uint16_t>> five = {
      {3, 70}, {4, 31}, {7, 801}, {10, 301}, {22, 1801}};
  WriteFile(f.ui.directory() / "FIVE.PAR", fileWith(five));
  const std::uint32_t writes = conv().commandCount(command::kWriteParameter);

  f.ui.watchFor("[x]   3 SPD_LIMIT_SLOW");
  f.ui.watchFor("[x]   7 SPD_KP");
  f.ui.watchFor("  3  SPD_LIMIT_SLOW: written");
  std::vector<std::string> keys = TypedName("five");
  // The first line marked, then the third; F2 writes them; the report; then three lines.
  keys.insert(keys.end(), {"Space", "Down", "Down", "Enter", "F2", "Esc", "wait:200", "Esc"});
  // Key order matters: TypedName picks the file, and the compare screen then reads the following
  // keys in turn.
  f.ui.feed(keys);
  EXPECT_TRUE(LoadParameterFile(d()));
  EXPECT_TRUE(f.ui.saw("[x]   3 SPD_LIMIT_SLOW"));
  EXPECT_TRUE(f.ui.saw("[x]   7 SPD_KP"));
  EXPECT_TRUE(f.ui.saw("  3  SPD_LIMIT_SLOW: written"));
  // Two lines were marked, so exactly two writes are expected. Parameters 4, 10 and 22 stay listed
  // but unsent.
  EXPECT_EQ(conv().commandCount(command::kWriteParameter) - writes, 2u);
  EXPECT_EQ(conv().parameterValue(3), 70);
  EXPECT_EQ(conv().parameterValue(7), 801);
  EXPECT_NE(conv().parameterValue(4), 31);
  EXPECT_NE(conv().parameterValue(10), 301);
  EXPECT_NE(conv().parameterValue(22), 1801);
}

TEST_F(CompareScreen, ListShowsBothValuesInTheirUnitAndTheMarks) {
  ReadAllParameters(d());
  d().config.userLevel = 2;  // SPD_RAMP_DOWN (5) has level 0: locked at the customer level
  WriteFile(f.ui.directory() / "M.PAR", fileWith({{3, 70}, {5, 41}}));
  std::vector<std::string> keys = TypedName("m");
  keys.insert(keys.end(), {"Down", "Space", "Esc"});
  f.ui.feed(keys);
  f.ui.watchFor("Compare: converter / M.PAR");
  f.ui.watchFor("[ ]   3 SPD_LIMIT_SLOW   6.000 km/h       7.000 km/h");
  f.ui.watchFor("locked");
  // The log size is taken before the keys run, so any growth is the beep for Space on the locked
  // line.
  const auto beeps = f.machine().speaker.log().size();
  EXPECT_TRUE(LoadParameterFile(d()));
  EXPECT_TRUE(f.ui.saw("Compare: converter / M.PAR"));
  EXPECT_TRUE(f.ui.saw("[ ]   3 SPD_LIMIT_SLOW   6.000 km/h       7.000 km/h"));
  EXPECT_TRUE(f.ui.saw("locked"));
  // Space on the locked line marks nothing: a beep.
  EXPECT_GT(f.machine().speaker.log().size(), beeps);
  // Esc leaves without writing, so the file's 41 for parameter 5 reaches neither the converter nor
  // the table.
  EXPECT_EQ(conv().parameterValue(5), d().config.parameterDefs[5].value);
}

TEST_F(CompareScreen, ABackupIsRestoredFromFileOperations) {
  const std::uint16_t old = conv().parameterValue(3);
  ASSERT_TRUE(WriteParameter(d(), 3, static_cast<std::int16_t>(old + 20)));
  // Entry 8 restores the newest backup, and this test expects exactly one under the project
  // DEFAULT.
  ASSERT_EQ(ProjectBackups(f.machine().files, "DEFAULT").size(), 1u);
  f.ui.watchFor("Restore Backup");
  f.ui.watchFor("01.03.1999  08:");
  f.ui.watchFor("VCSW 3.17 K390");
  // File Operations, entry 8, the newest backup, write all, the report, back to the menu.
  f.ui.feed({"8", "Enter", "F3", "Esc", "wait:200", "0"});
  FileOperationsMenu(d());
  EXPECT_TRUE(f.ui.saw("Restore Backup"));
  EXPECT_TRUE(f.ui.saw("01.03.1999  08:"));
  EXPECT_TRUE(f.ui.saw("VCSW 3.17 K390"));
  EXPECT_EQ(conv().parameterValue(3), old);
}

TEST_F(CompareScreen, NoBackupsIsSaid) {
  f.ui.watchFor("No backups of project DEFAULT");
  // This test writes nothing, so no backup exists. The "x" answers the key wait of the message.
  f.ui.feed({"x"});
  RestoreBackup(d());
  EXPECT_TRUE(f.ui.saw("No backups of project DEFAULT"));
}

}  // namespace
}  // namespace durnax

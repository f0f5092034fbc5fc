/*
 * Tests parameter backups at two levels. WriteBackup stores a text under a time-stamped name in
 * the BACKUP directory, and ProjectBackups returns one project's backups newest first while
 * removing those beyond the kept count. ReadSettings takes that count from the settings file.
 * Against the simulated converter, WriteParameter makes one backup of the converter's values
 * before the first write of a run. It skips the backup when none are to be kept, and asks whether
 * to go on when the backup fails.
 */
#include "editors/parameter_backup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/durnax.h"
#include "app/settings_file.h"
#include "editors/parameter_file.h"
#include "link/config_upload.h"
#include "link/parameter_exchange.h"
#include "platform/pc/dos_files.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/file_text.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/temp_dir.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Only the day and the time of day vary; year and month are fixed.
DosDateTime At(int day, int hour, int minute, int second) {
  return DosDateTime{2026, 12, day, hour, minute, second, 0};
}

std::vector<std::string> Names(const std::vector<BackupName>& backups) {
  std::vector<std::string> names;
  for (const BackupName& b : backups) names.push_back(b.fileName);
  return names;
}

// Four writes keep three. The two writes with the same second get a _2 suffix, and the oldest
// name, day 2, is deleted. Sorting follows the time in the name, newest first.
TEST(ParameterBackups, NamesSortByTimeAndOnlyTheNewestAreKept) {
  TempDir dir;
  DosFiles files(dir.path(), {});
  // Written out of order: the names, not the order of writing, say which is newest.
  const DosDateTime times[] = {At(14, 9, 5, 0), At(2, 23, 59, 59), At(14, 10, 0, 0),
                               At(14, 9, 5, 0)};
  for (const DosDateTime& t : times) {
    std::string name, error;
    ASSERT_TRUE(WriteBackup(files, "TRUCK", t, "x\r\n", 3, name, error)) << error;
  }
  // Other projects' and other files in the directory are none of this project's backups.
  WriteFile(dir / "BACKUP/TRUCK2-20261214-080000.PAR", "y");
  WriteFile(dir / "BACKUP/TRUCK-NOTES.PAR", "y");
  const std::vector<BackupName> kept = ProjectBackups(files, "TRUCK");
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"BACKUP\\TRUCK-20261214-100000.PAR",
                                                   "BACKUP\\TRUCK-20261214-090500_2.PAR",
                                                   "BACKUP\\TRUCK-20261214-090500.PAR"}));
  EXPECT_FALSE(files.exists("BACKUP\\TRUCK-20261202-235959.PAR"));
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept[0].dateText, "14.12.2026");
  EXPECT_EQ(kept[0].timeText, "10:00:00");
}

TEST(ParameterBackups, ADirectoryThatCannotBeMadeFailsWithTheReason) {
  TempDir dir;
  DosFiles files(dir.path(), {});
  // A plain file named BACKUP stops the directory from being made, and the file is left untouched.
  WriteFile(dir / "BACKUP", "a file in the way");
  std::string name, error;
  EXPECT_FALSE(WriteBackup(files, "TRUCK", At(1, 0, 0, 0), "x", 20, name, error));
  EXPECT_NE(error.find("BACKUP"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir / "BACKUP"), "a file in the way");
}

// Every case starts from 7 and ends elsewhere, so reading the settings always sets the count. A
// missing, negative or non-numeric value gives 20, and the lowercase key with '=' is accepted too.
TEST(ParameterBackups, TheSettingsFileSaysHowManyAreKept) {
  const struct {
    const char* settings;
    int kept;
  } cases[] = {{"", 20},
               {"BACKUPS 0\r\n", 0},
               {"backups=5\r\n", 5},
               {"BACKUPS -1\r\n", 20},
               {"BACKUPS many\r\n", 20}};
  for (const auto& c : cases) {
    testing::UiFixture f;
    WriteFile(f.directory() / "DURNAX.INI", c.settings);
    f.d().backupsKept = 7;
    ReadSettings(f.d());
    EXPECT_EQ(f.d().backupsKept, c.kept) << c.settings;
  }
}

// The program against the simulated converter, its configuration read.
class BackupBeforeWriting : public ::testing::Test {
 protected:
  // A precondition of every test: parameter 3 must be in the read table.
  void SetUp() override {
    f.run(Millis(200));
    ReadConfiguration(d());
    ASSERT_FALSE(d().config.parameterDefs[kNumber].name.empty());
  }
  Durnax& d() { return f.d(); }
  sim::Converter& converter() { return f.sim().converter(); }
  // The project is DEFAULT because no other project was chosen.
  std::vector<BackupName> backups() { return ProjectBackups(f.machine().files, "DEFAULT"); }

  static constexpr int kNumber = 3;  // SPD_LIMIT_SLOW, writable at the customer level
  LinkFixture f;
};

TEST_F(BackupBeforeWriting, TheFirstWriteOfARunKeepsTheConverterValuesFirst) {
  // The converter's value before any write is what the backup must hold.
  const std::uint16_t before = converter().parameterValue(kNumber);
  // A file being loaded sends from the table: the backup leaves the table as it was.
  d().config.parameterDefs[4].value = 77;
  ASSERT_TRUE(WriteParameter(d(), kNumber, static_cast<std::int16_t>(before + 5)));
  EXPECT_EQ(d().config.parameterDefs[4].value, 77);
  ASSERT_EQ(backups().size(), 1u);
  const std::string text = ReadFile(f.ui.directory() / "BACKUP" /
                                    backups()[0].fileName.substr(kBackupDirectory.size() + 1));
  EXPECT_EQ(text.rfind("VCSW 3.17 K390\r\n", 0), 0u) << text;
  Configuration c = d().config;
  // The expected line is formatted from a copy of the table holding the old value.
  c.parameterDefs[kNumber].value = before;
  EXPECT_NE(text.find(ParameterFileValueText(c, kNumber, before) + "  SPD_LIMIT_SLOW\r\n"),
            std::string::npos)
      << text;

  // One backup a run.
  f.run(Millis(1500));
  ASSERT_TRUE(WriteParameter(d(), kNumber, static_cast<std::int16_t>(before + 6)));
  EXPECT_EQ(backups().size(), 1u);
}

TEST_F(BackupBeforeWriting, NoBackupWhenTheSettingsSayNone) {
  d().backupsKept = 0;
  ASSERT_TRUE(WriteParameter(d(), kNumber, 55));
  EXPECT_TRUE(backups().empty());
  // With none kept, not even the directory is made.
  EXPECT_FALSE(f.machine().files.exists("BACKUP"));
}

TEST_F(BackupBeforeWriting, AFailedBackupStopsTheWriteUnlessTheUserGoesOn) {
  // The file in the way makes every backup fail; the case loop answers n, then y.
  WriteFile(f.ui.directory() / "BACKUP", "in the way");
  const std::uint16_t before = converter().parameterValue(kNumber);
  const struct {
    const char* answer;
    bool written;
  } cases[] = {{"n", false}, {"y", true}};
  for (const auto& c : cases) {
    f.ui.watchFor("No backup: cannot make directory");
    f.ui.watchFor("Write without backup?");
    // The x typed before the warning is dropped, so only the answer after the wait decides.
    f.ui.feed({"x", "wait:300", c.answer});  // the warning drops keys typed ahead
    EXPECT_EQ(WriteParameter(d(), kNumber, static_cast<std::int16_t>(before + 9)), c.written)
        << c.answer;
    EXPECT_TRUE(f.ui.saw("No backup: cannot make directory")) << c.answer;
    EXPECT_TRUE(f.ui.saw("Write without backup?")) << c.answer;
    EXPECT_EQ(converter().parameterValue(kNumber), c.written ? before + 9 : before) << c.answer;
  }
}

}  // namespace
}  // namespace durnax

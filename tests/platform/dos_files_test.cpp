/*
 * Tests DosFiles, which resolves DOS-style names (any letter case, backslashes or slashes, a drive
 * letter, . and ..) to files under a project directory. It also tests the helpers that split and
 * join DOS text lines. Reads look in the project first; data-file reads then try each data
 * directory in the order given. Writes always go under the project, keep the spelling of an
 * existing file and upper-case new names. Replacement writes a temporary file and renames it over
 * the target, and the tests check that a failure at either step leaves the old file and no
 * temporary. Reads and writes refuse anything that is not a regular file.
 */
#include "platform/pc/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/file_output.h"
#include "tests/harness/file_size_limit.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;

// The read limit: 1 << 20 bytes, far above every file these tests read, so only the other checks
// can make a read fail.
constexpr std::size_t kAnySize = 1 << 20;

class DosFilesTest : public ::testing::Test {
 protected:
  // Creates the project directory and both data directories under the temporary root before each
  // test.
  void SetUp() override {
    fs::create_directories(root_ / "project");
    fs::create_directories(root_ / "data1");
    fs::create_directories(root_ / "data2");
  }
  // Builds a fresh DosFiles on every call. Listing data1 before data2 fixes the search order the
  // data-file test relies on.
  DosFiles files() const { return DosFiles(root_ / "project", {root_ / "data1", root_ / "data2"}); }
  fs::path project() const { return root_ / "project"; }

  // Returns the sorted names of the project directory's own entries, without recursing. Tests
  // compare the whole listing to catch stray temporary files.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(project())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDir root_{"dosfiles"};
};

TEST_F(DosFilesTest, LooksUpEveryPathComponentIgnoringCase) {
  testing::WriteFile(project() / "default.cfv", "cfv");
  testing::WriteFile(project() / "Sub" / "dir" / "Truck.Par", "par");
  DosFiles f = files();

  struct Case {
    const char* dosName;
    fs::path expected;  // empty: not found
  };
  // The found path is normalized before the comparison, so the test does not depend on whether
  // locate keeps the . and .. of the DOS name. A drive letter or a leading backslash both start
  // from the project root.
  const Case cases[] = {
      {"DEFAULT.CFV", project() / "default.cfv"},
      {"default.cfv", project() / "default.cfv"},
      {"SUB\\DIR\\TRUCK.PAR", project() / "Sub" / "dir" / "Truck.Par"},
      {"sub/DIR/truck.par", project() / "Sub" / "dir" / "Truck.Par"},
      {"C:\\SUB\\DIR\\TRUCK.PAR", project() / "Sub" / "dir" / "Truck.Par"},
      {"\\DEFAULT.CFV", project() / "default.cfv"},
      {".\\SUB\\.\\DIR\\..\\DIR\\TRUCK.PAR", project() / "Sub" / "dir" / "Truck.Par"},
      {"DEFAULT.CF", {}},
      {"SUB", {}},  // a directory is not a file
      {"NOSUB\\TRUCK.PAR", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dosName);
    std::optional<fs::path> found = f.locate(c.dosName);
    if (c.expected.empty()) {
      EXPECT_FALSE(found.has_value());
      // For every name that is not found, exists must agree with locate.
      EXPECT_FALSE(f.exists(c.dosName));
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(found->lexically_normal(), c.expected);
    }
  }
}

TEST_F(DosFilesTest, ExactSpellingWinsWhenSeveralNamesDifferOnlyInCase) {
  testing::WriteFile(project() / "a.txt", "lower");
  testing::WriteFile(project() / "A.TXT", "upper");
  testing::WriteFile(project() / "A.txt", "mixed");
  DosFiles f = files();
  // An exact spelling match is taken even though two other names match when case is ignored.
  EXPECT_EQ(f.locate("A.txt"), project() / "A.txt");
  // With no exact match, the first name in sorted order is taken. "A.TXT" sorts before "A.txt" and
  // "a.txt" because upper-case letters have lower byte values.
  EXPECT_EQ(f.locate("a.TXT"), project() / "A.TXT");  // first in name order
}

TEST_F(DosFilesTest, DataFilesComeFromTheProjectFirstThenEachDataDirectoryInOrder) {
  testing::WriteFile(root_ / "data2" / "durnax.hlp", "second");
  testing::WriteFile(root_ / "data2" / "DURNAX.MSK", "mask2");
  testing::WriteFile(root_ / "data1" / "DURNAX.MSK", "mask1");
  DosFiles f = files();
  std::string bytes;
  // The help file exists only in data2, so both earlier places are searched and skipped.
  ASSERT_TRUE(f.readDataFile("DURNAX.HLP", kAnySize, bytes));
  EXPECT_EQ(bytes, "second");
  // The mask file is in data1 and data2, and data1 comes first.
  ASSERT_TRUE(f.readDataFile("DURNAX.MSK", kAnySize, bytes));
  EXPECT_EQ(bytes, "mask1");
  // This file is written after f was built, so the next read must look it up again rather than
  // reuse the earlier result.
  testing::WriteFile(project() / "Durnax.Msk", "own");
  ASSERT_TRUE(f.readDataFile("DURNAX.MSK", kAnySize, bytes));
  EXPECT_EQ(bytes, "own");

  std::string error;
  EXPECT_FALSE(f.readDataFile("ERR_DEF.DAT", kAnySize, bytes, &error));
  EXPECT_NE(error.find("ERR_DEF.DAT"), std::string::npos);
  // readAll searches only the project, so a file that exists only in a data directory fails.
  EXPECT_FALSE(f.readAll("DURNAX.HLP", kAnySize, bytes, &error));  // only a data file
}

TEST_F(DosFilesTest, NewFilesGetUpperCaseNamesExistingOnesKeepTheirs) {
  fs::create_directories(project() / "sub");
  testing::WriteFile(project() / "old.doc", "old");
  DosFiles f = files();
  EXPECT_EQ(f.pathForWrite("truck.cfp"), project() / "TRUCK.CFP");
  EXPECT_EQ(f.pathForWrite("OLD.DOC"), project() / "old.doc");
  // The existing "sub" keeps its lower-case spelling; only the new file name is upper-cased.
  EXPECT_EQ(f.pathForWrite("SUB\\new.par"), project() / "sub" / "NEW.PAR");
  // The drive letter is dropped, and the directory "new", which does not exist, is upper-cased
  // like a file name.
  EXPECT_EQ(f.pathForWrite("c:\\new\\x.par"), project() / "NEW" / "X.PAR");

  ASSERT_TRUE(f.writeReplace("truck.cfp", "new"));
  ASSERT_TRUE(f.writeReplace("Old.Doc", "replaced"));
  ASSERT_TRUE(f.append("durdump.txt", "one "));
  ASSERT_TRUE(f.append("DURDUMP.TXT", "two"));
  // append creates DURDUMP.TXT on the first call and adds to it on the second. Replacing "Old.Doc"
  // keeps the existing name old.doc.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"DURDUMP.TXT", "TRUCK.CFP", "old.doc", "sub"}));
  EXPECT_EQ(testing::ReadFile(project() / "TRUCK.CFP"), "new");
  EXPECT_EQ(testing::ReadFile(project() / "old.doc"), "replaced");
  EXPECT_EQ(testing::ReadFile(project() / "DURDUMP.TXT"), "one two");

  std::string bytes;
  ASSERT_TRUE(f.readAll("durdump.txt", kAnySize, bytes));
  EXPECT_EQ(bytes, "one two");
  ASSERT_TRUE(f.erase("Durdump.Txt"));
  EXPECT_FALSE(f.exists("DURDUMP.TXT"));
  std::string error;
  // Erasing a file that is already gone fails and fills the error text.
  EXPECT_FALSE(f.erase("DURDUMP.TXT", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DosFilesTest, ReplacementKeepsPermissionsOfTheFileItReplaces) {
  testing::WriteFile(project() / "KEEP.DAT", "old");
  fs::permissions(project() / "KEEP.DAT", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(files().writeReplace("KEEP.DAT", "new"));
  // Replacement puts a new file in place of the old one, so this checks that mode 0600 carries
  // over to it.
  EXPECT_EQ(fs::status(project() / "KEEP.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DosFilesTest, FailedReplacementInReadOnlyDirectoryKeepsTheOldFile) {
  testing::WriteFile(project() / "TRUCK.PAR", "old contents");
  // Read and search only: existing files stay readable, but no temporary file can be created next
  // to them.
  fs::permissions(project(), fs::perms::owner_read | fs::perms::owner_exec);
  // Root ignores the permission bits, so the scenario cannot be produced and the test is skipped.
  if (::access(project().c_str(), W_OK) == 0 || ::geteuid() == 0) {
    GTEST_SKIP() << "the directory stays writable for this user (root)";
  }
  std::string error;
  EXPECT_FALSE(files().writeReplace("TRUCK.PAR", "new contents", &error));
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(testing::ReadFile(project() / "TRUCK.PAR"), "old contents");
  // The listing also shows that no temporary file was left behind.
  EXPECT_EQ(Listing(), std::vector<std::string>{"TRUCK.PAR"});
}

// Holds for every user: the rename itself fails because the target is a directory.
TEST_F(DosFilesTest, FailedRenameRemovesTheTemporaryFile) {
  // BUSY.PAR is a non-empty directory, so renaming a file onto it fails.
  testing::WriteFile(project() / "BUSY.PAR" / "inside", "x");
  std::string error;
  EXPECT_FALSE(files().writeReplace("BUSY.PAR", "new", &error));
  EXPECT_NE(error.find("BUSY.PAR"), std::string::npos) << error;
  EXPECT_EQ(Listing(), std::vector<std::string>{"BUSY.PAR"});
  EXPECT_EQ(testing::ReadFile(project() / "BUSY.PAR" / "inside"), "x");
}

TEST_F(DosFilesTest, WritingIntoAMissingPathReportsTheReason) {
  testing::WriteFile(project() / "PLAIN", "a file, not a directory");
  std::string error;
  EXPECT_FALSE(files().writeReplace("PLAIN\\X.PAR", "new", &error));
  // PLAIN is a regular file used as a directory, and the error carries the system's ENOTDIR text.
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  EXPECT_FALSE(files().append("PLAIN\\X.PAR", "new", &error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  // A name that ends in a backslash has no file part and cannot be written.
  EXPECT_FALSE(files().writeReplace("SUB\\", "x", &error));
}

TEST_F(DosFilesTest, CanCreateTriesANewFileAndLeavesNothingBehind) {
  fs::create_directories(project() / "sub");
  testing::WriteFile(project() / "PLAIN", "a file, not a directory");
  testing::WriteFile(project() / "old.doc", "old");
  const DosFiles f = files();
  // canCreate succeeds only for a new file in an existing directory.
  EXPECT_TRUE(f.canCreate("new.doc"));
  EXPECT_TRUE(f.canCreate("SUB\\NEW.DOC"));
  EXPECT_FALSE(f.canCreate("OLD.DOC"));  // exists already
  EXPECT_FALSE(f.canCreate("PLAIN\\X.DOC"));
  EXPECT_FALSE(f.canCreate("MISSING\\X.DOC"));
  EXPECT_FALSE(f.canCreate("SUB\\"));
  // Even the successful checks must leave no probe file behind, here or in sub.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"PLAIN", "old.doc", "sub"}));
  EXPECT_TRUE(fs::is_empty(project() / "sub"));
  EXPECT_EQ(testing::ReadFile(project() / "old.doc"), "old");
}

// --- files that are not what they claim ---------------------------------------------------

TEST_F(DosFilesTest, ReadsRegularFilesOnlyAndNoMoreThanTheFormatHolds) {
  // A FIFO without a writer would block the open; a device would stream for ever.
  ASSERT_EQ(::mkfifo((project() / "DEFAULT.CFV").c_str(), 0600), 0);
  // /dev/zero is a character device that never ends, reached here through a symlink.
  fs::create_symlink("/dev/zero", project() / "DEFAULT.CFF");
  // Placed only in data1, so the refusal must also happen on the data-directory path.
  fs::create_symlink("/dev/zero", root_ / "data1" / "ERR_DEF.DAT");
  // 200 MB without using the disk: a sparse file.
  testing::WriteFile(project() / "DEFAULT.CFP", "");
  // 200u << 20 is 209715200 bytes.
  fs::resize_file(project() / "DEFAULT.CFP", 200u << 20);
  testing::WriteFile(project() / "SHORT.DAT", "V1.0");

  DosFiles f = files();
  std::string bytes = "before", error;
  for (const char* name : {"DEFAULT.CFV", "DEFAULT.CFF"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(f.exists(name));
    EXPECT_FALSE(f.readAll(name, kAnySize, bytes, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // A failed read leaves the output string as it was.
    EXPECT_EQ(bytes, "before");
  }
  EXPECT_FALSE(f.readDataFile("ERR_DEF.DAT", kAnySize, bytes, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

  // Reading stops at the given maximum: 12600 of the 209715200 bytes.
  ASSERT_TRUE(f.readAll("DEFAULT.CFP", 12600, bytes));
  EXPECT_EQ(bytes.size(), 12600u);
  ASSERT_TRUE(f.readAll("SHORT.DAT", 24, bytes));
  EXPECT_EQ(bytes, "V1.0");
  // A maximum below the file size truncates "V1.0" to its first 2 bytes.
  ASSERT_TRUE(f.readAll("SHORT.DAT", 2, bytes));
  EXPECT_EQ(bytes, "V1");

  // Whether a file can be opened is answered at once, also for a FIFO.
  EXPECT_TRUE(f.canOpen("default.cfv"));
  EXPECT_TRUE(f.canOpen("SHORT.DAT"));
  EXPECT_FALSE(f.canOpen("NOSUCH.DAT"));
  // SHORT.DAT is a file, so it cannot be a directory in a path.
  EXPECT_FALSE(f.canOpen("SHORT.DAT\\X"));
  testing::WriteFile(root_ / "data2" / "DURNAX.HLP", "#Start");
  // canOpen searches only the project; canOpenData also searches the data directories.
  EXPECT_FALSE(f.canOpen("DURNAX.HLP"));
  EXPECT_TRUE(f.canOpenData("DURNAX.HLP"));
}

// Whatever the program writes goes only into a regular file or a new one. A FIFO under the
// name would hold the open until a reader came (here one is there, so that an open that
// waits is seen as a write instead of hanging the test); a device is no file to write.
TEST_F(DosFilesTest, WritesGoOnlyIntoRegularOrNewFiles) {
  ASSERT_EQ(::mkfifo((project() / "DURDUMP.TXT").c_str(), 0600), 0);
  // The reader is opened non-blocking, so this open returns at once even though the FIFO has no
  // writer yet.
  const int reader = ::open((project() / "DURDUMP.TXT").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fs::create_symlink("/dev/null", project() / "DEVICE.TXT");
  fs::create_directory(project() / "DIR.TXT");
  testing::WriteFile(project() / "OLD.TXT", "old ");

  DosFiles f = files();
  using Write = std::function<bool(const std::string& name, std::string& error)>;
  // The three write paths must refuse the same things. WriteWholeFile takes a host path rather
  // than a DOS name.
  const struct {
    const char* what;
    Write write;
  } writers[] = {
      {"append", [&](const std::string& n, std::string& e) { return f.append(n, "new", &e); }},
      {"replace",
       [&](const std::string& n, std::string& e) { return f.writeReplace(n, "new", &e); }},
      {"whole file", [&](const std::string& n,
                         std::string& e) { return WriteWholeFile(project() / n, "new", e); }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    for (const char* name : {"DURDUMP.TXT", "DEVICE.TXT"}) {
      SCOPED_TRACE(name);
      std::string error;
      EXPECT_FALSE(w.write(name, error));
      EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    std::string error;
    // Writing onto a directory must fail and leave the directory in place; the error text is not
    // checked.
    EXPECT_FALSE(w.write("DIR.TXT", error));
    EXPECT_TRUE(fs::is_directory(project() / "DIR.TXT"));
    char byte = 0;
    // A read of 0 (no writer) or -1 (no data yet) both mean that no writer delivered a byte.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the FIFO";
    struct stat st {};
    // The FIFO must not have been replaced by a renamed file either.
    ASSERT_EQ(::stat((project() / "DURDUMP.TXT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    EXPECT_TRUE(w.write("OLD.TXT", error)) << error;
    EXPECT_TRUE(w.write("NEW.TXT", error)) << error;
    fs::remove(project() / "NEW.TXT");
    // Restores OLD.TXT, which append changed to "old new", so the next writer starts from the same
    // state.
    testing::WriteFile(project() / "OLD.TXT", "old ");
  }
  ::close(reader);
}

// --- several files replaced as one -----------------------------------------------------------

TEST_F(DosFilesTest, FilesThatBelongTogetherAreReplacedAllOrNone) {
  testing::WriteFile(project() / "SET.ONE", "old one");
  testing::WriteFile(project() / "SET.TWO", "old two");
  testing::WriteFile(project() / "SET.THR", "old three");
  const std::string big(5000, 'x');
  // The entries are written in this order, so SET.TWO is the third file and SET.THR the last.
  const DosFiles::NewContent set[] = {{"SET.ONE", "new one"},
                                      {"SET.NEW", "a file that was not there"},
                                      {"SET.TWO", big},
                                      {"SET.THR", "new three"}};
  const std::vector<std::string> before = {"SET.ONE", "SET.THR", "SET.TWO"};
  auto unchanged = [&] {
    EXPECT_EQ(testing::ReadFile(project() / "SET.ONE"), "old one");
    EXPECT_EQ(testing::ReadFile(project() / "SET.TWO"), "old two");
    EXPECT_EQ(testing::ReadFile(project() / "SET.THR"), "old three");
  };
  DosFiles f = files();
  std::string failed, error;

  {
    // The disk fills up while the third file is written.
    testing::FileSizeLimit limit(1000);
    // With a 1000-byte file size limit, the 5000-byte SET.TWO cannot be written; "File too large"
    // is the system text for EFBIG.
    EXPECT_FALSE(f.writeReplaceAll(set, &failed, &error));
  }
  // failed names the entry that stopped the set.
  EXPECT_EQ(failed, "SET.TWO");
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  unchanged();
  EXPECT_EQ(Listing(), before);  // no temporary file left, no new file either

  // Every file is written, but the last one cannot take its name: those renamed before it
  // go back, the new one goes away.
  fs::remove(project() / "SET.THR");
  // A directory under the last name makes its rename fail after every temporary file has been
  // written.
  fs::create_directory(project() / "SET.THR");
  EXPECT_FALSE(f.writeReplaceAll(set, &failed, &error));
  EXPECT_EQ(failed, "SET.THR");
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  // SET.ONE and SET.TWO were already renamed into place, so they must have been put back.
  EXPECT_EQ(testing::ReadFile(project() / "SET.ONE"), "old one");
  EXPECT_EQ(testing::ReadFile(project() / "SET.TWO"), "old two");
  // The same listing as before shows that SET.NEW was removed again.
  EXPECT_EQ(Listing(), before);

  fs::remove(project() / "SET.THR");
  ASSERT_TRUE(f.writeReplaceAll(set, &failed, &error)) << error;
  EXPECT_EQ(testing::ReadFile(project() / "SET.ONE"), "new one");
  EXPECT_EQ(testing::ReadFile(project() / "SET.NEW"), "a file that was not there");
  EXPECT_EQ(testing::ReadFile(project() / "SET.TWO"), big);
  EXPECT_EQ(testing::ReadFile(project() / "SET.THR"), "new three");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"SET.NEW", "SET.ONE", "SET.THR", "SET.TWO"}));
}

TEST_F(DosFilesTest, SearchMatchesDosWildcardsOnRegularFiles) {
  for (const char* name : {"truck.par", "TRUCK1.PAR", "Truck22.par", "bus.PAR", "README", "a.b.cfp",
                           "DEFAULT.CFV", "default.cfv"}) {
    testing::WriteFile(project() / name, "");
  }
  fs::create_directories(project() / "dir.par");
  testing::WriteFile(project() / "Sub" / "x.TRC", "");
  DosFiles f = files();
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    Names expected;
  };
  // Results come back upper-cased and sorted, and each name appears once even when two files
  // differ only in case. "*.*" also matches names without a dot, such as README. The directory
  // dir.par is never listed. Five question marks match TRUCK but not the three letters of BUS.
  const Case cases[] = {
      {"*.PAR", {"BUS.PAR", "TRUCK.PAR", "TRUCK1.PAR", "TRUCK22.PAR"}},
      {"truck?.par", {"TRUCK1.PAR"}},
      {"TRUCK*.PAR", {"TRUCK.PAR", "TRUCK1.PAR", "TRUCK22.PAR"}},
      {"*.*",
       {"A.B.CFP", "BUS.PAR", "DEFAULT.CFV", "README", "TRUCK.PAR", "TRUCK1.PAR", "TRUCK22.PAR"}},
      {"README.*", {"README"}},
      {"*.CFP", {"A.B.CFP"}},
      {"DEFAULT.CFV", {"DEFAULT.CFV"}},
      {"?????.PAR", {"TRUCK.PAR"}},
      {"sub\\*.trc", {"X.TRC"}},
      {"NOSUCH\\*.*", {}},
      {"*.XYZ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(f.search(c.pattern), c.expected);
  }
}

TEST(SplitTextLinesTest, SplitsAtEveryDosAndHostLineEnd) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines expected;
  };
  // CR LF, LF or CR alone each end a line, and a final line end adds no empty line. LF followed by
  // CR counts as two ends. The first 0x1A ends the text. A NUL byte stays inside the line.
  const Case cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"\r\n", {""}},
      {"A\n\rB", {"A", "", "B"}},
      {"A\r\nB\r\n\x1A", {"A", "B"}},
      {"A\r\nB\x1Agarbage\r\nC", {"A", "B"}},
      {"\x1A\r\nA", {}},
      {std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(SplitTextLines(c.bytes), c.expected);
  }
}

TEST(SplitTextLinesTest, JoinWritesDosLineEndsAndSplitsBack) {
  const std::vector<std::string> lines = {"[PORT]", "", "BAUDRATE=19200"};
  // Every line, including the last, gets CR LF, and an empty list joins to an empty string.
  EXPECT_EQ(JoinTextLines(lines), "[PORT]\r\n\r\nBAUDRATE=19200\r\n");
  EXPECT_EQ(SplitTextLines(JoinTextLines(lines)), lines);
  EXPECT_EQ(JoinTextLines({}), "");
}

TEST(SplitTextLinesTest, BinaryGarbageKeepsEveryByteOutsideLineEnds) {
  // A fixed seed keeps the 100000 bytes the same on every run.
  std::mt19937 random(7);
  std::string bytes(100000, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  // With no 0x1A present, find returns npos and substr keeps the whole string.
  std::string upToEnd = bytes.substr(0, bytes.find('\x1A'));
  std::size_t kept = 0;
  for (const std::string& line : SplitTextLines(bytes)) {
    EXPECT_EQ(line.find_first_of("\r\n\x1A"), std::string::npos);
    kept += line.size();
  }
  std::size_t expected = 0;
  // The expected total counts the bytes before the first 0x1A, minus each CR and LF.
  for (char c : upToEnd) expected += (c != '\r' && c != '\n');
  EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace durnax

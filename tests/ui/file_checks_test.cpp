#include "ui/file_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/harness/file_text.h"
#include "tests/harness/floor_fixture.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;

class FileChecksTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::permissions(dir, fs::perms::owner_all); }
  void write(const fs::path& relative, const std::string& content = "x") {
    testing::WriteFile(dir / relative, content);
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::recursive_directory_iterator(dir), {}));
  }

  // A started-up program in its own project directory.
  testing::UiFloorFixture fixture;
  fs::path dir = fixture.directory();
  Machine* machine = &fixture.machine();
  UiContext* d = &fixture.d();
};

TEST_F(FileChecksTest, FileExistsFindsFilesIgnoringCase) {
  write("default.cfv");
  write("SUB/Truck.par");
  fs::create_directories(dir / "ADIR");
  EXPECT_TRUE(FileExists(*d, "DEFAULT.CFV", false));
  EXPECT_TRUE(FileExists(*d, "Default.Cfv", false));
  EXPECT_TRUE(FileExists(*d, "SUB\\TRUCK.PAR", false));
  EXPECT_FALSE(FileExists(*d, "MISSING.CFV", false));
  EXPECT_FALSE(FileExists(*d, "", false));
  EXPECT_FALSE(FileExists(*d, "ADIR", false));  // a directory is no file
}

TEST_F(FileChecksTest, FileExistsWarnsAndWaitsForAKey) {
  machine->keyboard.push(KeyPair{' ', 0x39});
  EXPECT_FALSE(FileExists(*d, "MISSING.CFV", true));
  EXPECT_TRUE(machine->keyboard.empty());  // the warning took the key
}

TEST_F(FileChecksTest, ValidFileNameRules) {
  fs::create_directories(dir / "DATA");
  struct Case {
    const char* name;
    const char* ext;
    bool valid;
  } const cases[] = {
      {"TEST.CFP", "CFP", true},
      {"test.cfp", "cfp", true},  // both upper-cased
      {"TEST.CF", "CFP", false},
      {"VERYLONGNAME.CFP", "CFP", false},  // more than eight characters
      {"TE ST.CFP", "CFP", false},         // a blank
      {"C:\\DATA\\TEST.DOC", "*", true},
      {"DATA\\TEST.DOC", "*", true},
      {"DATA\\TEST.DOC", "TXT", false},
      {"ABCDEFGH.TXT", "*", true},
      {"ABCDEFGHI.TXT", "*", false},
      {"A.TEXT", "*", false},  // more than three after the first dot
      {"ABC", "*", true},      // no dot: at most three characters
      {"ABCD", "*", false},
      {"$-_~.X", "*", true},
      {"A+B.TXT", "*", false},
      {"A/B.TXT", "*", false},
      {"AB:C.TXT", "*", false},           // a colon only behind a drive letter
      {"MISSING\\TEST.DOC", "*", false},  // the directory does not exist
      {"", "*", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidFileName(*d, c.name, c.ext), c.valid) << c.name;
  EXPECT_EQ(entries(), 1u);  // every probe file erased again: only DATA is left
}

TEST_F(FileChecksTest, ValidFileNameLeavesAnExistingFileAlone) {
  write("keep.doc", "precious");
  EXPECT_TRUE(ValidFileName(*d, "KEEP.DOC", "DOC"));
  EXPECT_EQ(testing::ReadFile(dir / "keep.doc"), "precious");
}

TEST_F(FileChecksTest, ValidFileNameFailsWhereNoFileCanBeCreated) {
  write("NOTADIR", "plain file");  // accepted by the rules as a directory part
  EXPECT_FALSE(ValidFileName(*d, "NOTADIR\\NEW.DOC", "*"));
  EXPECT_TRUE(fs::is_regular_file(dir / "NOTADIR"));
}

}  // namespace
}  // namespace durnax

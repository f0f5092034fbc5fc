#include "config/file_selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/file_operations.h"
#include "tests/harness/floor_fixture.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;
using testing::ConfigFixture;

const std::string kMark = "\x9D";
const std::string kBar = "\xB3";

void Touch(const fs::path& path) {
  std::ofstream(path, std::ios::binary) << "x";
}

// Keys typing a text, one key per character.
std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.push_back(c == ' ' ? "Space" : std::string(1, c));
  return keys;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool BeepedSince(ConfigFixture& f) {
  for (const auto& e : f.machine().speaker.log())
    if (e.hz == 800) return true;
  return false;
}

// --- the list rows ----------------------------------------------------------------------

TEST(FileList, NamesAreStrippedAndListedOnce) {
  struct Case {
    std::vector<std::string> names;
    int strip;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{"TRUCK.CFP", "BUS.CFP"}, 4, {"TRUCK", "BUS"}},
      {{"TRUCK.CFP", "TRUCK.CFX", "BUS.CFP"}, 4, {"TRUCK", "BUS"}},  // differ in the stripped part
      {{"ABCD", "ABC", "ABCDE"}, 4, {"A"}},                          // only names longer than strip
      {{"TEST.PAR"}, 0, {"TEST.PAR"}},
      {{"THIRTEENCHARS.CFP", "FOURTEENCHARSX.CFP"}, 4, {"THIRTEENCHARS"}},  // a field holds 13
      {{"T\xC3\x84ST.CFP", "TEST.CFP"}, 4, {"TEST"}},  // UTF-8 beyond ASCII: no DOS name
      // Host names holding the list's mark bytes ("\xC3\x9C" is a UTF-8 letter); "~" is a
      // name character and stays.
      {{"A\x9B.CFP", "M\xC3\x9CLLER.CFP", "B\x9D.CFP", "C\x9E.CFP", "PROJEC~1.CFP", "BUS.CFP"},
       4,
       {"PROJEC~1", "BUS"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StrippedFileNames(c.names, c.strip), c.shown);
}

TEST(FileList, RowLayout) {
  EXPECT_EQ(FileListRow("TRUCK", "BUS"),
            kMark + " TRUCK        " + kMark + kBar + kMark + " BUS          " + kMark);
  EXPECT_EQ(FileListRow("ODD", ""),
            kMark + " ODD          " + kMark + kBar + kMark + std::string(14, ' ') + kMark);
  EXPECT_EQ(EmptyFileListRow(), std::string(14, ' ') + kBar);
}

TEST(FileList, RowsTwoNamesEachFilledUpToRowTwelve) {
  ConfigFixture f;
  for (const char* n : {"A.CFP", "b.cfp", "C.CFP", "D.CFV"}) Touch(f.directory() / n);
  fs::create_directory(f.directory() / "SUB.CFP");  // no file: not listed
  ConfigContext& d = f.d();
  EXPECT_EQ(ListFiles(d, "*.CFP", 4), 12);
  EXPECT_EQ(d.ui.line(0), FileListRow("A", "B"));
  EXPECT_EQ(d.ui.line(1), FileListRow("C", ""));
  for (int r = 2; r <= 12; ++r) EXPECT_EQ(d.ui.line(r), EmptyFileListRow()) << r;

  for (int i = 10; i < 39; ++i) Touch((f.directory() / "N").concat(std::to_string(i) + ".CFP"));
  EXPECT_EQ(ListFiles(d, "*.CFP", 4), 15);  // 32 names in 16 rows
  EXPECT_EQ(d.ui.line(15), FileListRow("N37", "N38"));
}

// --- the selection window -----------------------------------------------------------------

TEST(SelectFile, WindowListAndCancelKeepTheCallersLines) {
  // Without keys the window stays open to be looked at.
  ConfigFixture g;
  Touch(g.directory() / "TRUCK.CFP");
  Touch(g.directory() / "BUS.CFP");
  std::string other = "DEFAULT";
  EXPECT_THROW(SelectFile(g.d(), other, "CFP", 4, kProjectNameChars), ProgramHalt);
  const auto& v = g.machine().video;
  EXPECT_EQ(v.character(27, 4), 0xC9);  // double frame
  EXPECT_EQ(v.character(61, 23), 0xBC);
  EXPECT_TRUE(g.row(4).find("Select File") != std::string::npos);
  EXPECT_EQ(g.row(5).substr(29, 4), "Name");
  EXPECT_EQ(g.row(8).substr(29, 5), "Files");
  EXPECT_EQ(g.row(6).substr(30, 7), "DEFAULT");
  EXPECT_EQ(v.attribute(58, 6), 0x1F);  // the 28-character name field, white on blue
  EXPECT_EQ(g.row(9).substr(29, 29), " BUS          \xB3 TRUCK        ");
  EXPECT_EQ(g.row(10).substr(29, 15), std::string(14, ' ') + kBar);
  EXPECT_EQ(v.attribute(31, 9), 0x70);

  ConfigFixture f;
  ConfigContext& d = f.d();
  Touch(f.directory() / "TRUCK.CFP");
  d.ui.setLine(0, "the caller's line");
  d.ui.setLine(600, "and its last");
  const auto before = f.machine().video.memory;
  std::string name = "DEFAULT";
  f.feed({"Esc"});
  EXPECT_FALSE(SelectFile(d, name, "CFP", 4, kProjectNameChars));
  EXPECT_EQ(name, "DEFAULT");
  EXPECT_EQ(d.ui.line(0), "the caller's line");
  EXPECT_EQ(d.ui.line(600), "and its last");
  EXPECT_EQ(f.machine().video.memory, before);
}

TEST(SelectFile, WithoutExtendedMemoryTheCallersLinesStillComeBack) {
  ConfigFixture f(64);  // the screen-save block takes it all: the lines cannot be parked
  ConfigContext& d = f.d();
  ASSERT_EQ(f.machine().xms.freeKb(), 0u);
  Touch(f.directory() / "TRUCK.CFP");
  d.ui.setLine(0, "the caller's line");
  f.feed({"Tab", "Enter"});
  std::string name;
  ASSERT_TRUE(SelectFile(d, name, "CFP", 4, kProjectNameChars));
  EXPECT_EQ(name, "TRUCK.CFP");
  EXPECT_EQ(d.ui.line(0), "the caller's line");
}

TEST(SelectFile, AnEmptyExtensionChoosesNothing) {
  ConfigFixture f;
  std::string name = "X";
  EXPECT_FALSE(SelectFile(f.d(), name, "", 0));
  EXPECT_EQ(name, "X");
}

TEST(SelectFile, TypedNamesGoThroughTheNameTest) {
  struct Case {
    std::string typed;
    std::string extension;
    int capacity;
    std::string chosen;  // empty: refused with a beep, the window stays
  };
  const Case cases[] = {
      {"test", "PAR", kFileNameChars, "TEST.PAR"},
      {"Test.par", "PAR", kFileNameChars, "TEST.PAR"},
      {"truck.doc", "CFP", kProjectNameChars, ""},     // another extension
      {".cfp", "CFP", kProjectNameChars, ""},          // no base name
      {"verylongname", "CFP", kProjectNameChars, ""},  // more than eight characters
      {"te st", "CFP", kProjectNameChars, ""},         // a blank
      {"sub\\truck", "CFP", kProjectNameChars, "SUB\\TRUCK.CFP"},
      {"subdir\\abcdefgh", "CFP", kProjectNameChars, ""},  // does not fit projectName
      {"sub\\abcdefgh", "CFP", kFileNameChars, "SUB\\ABCDEFGH.CFP"},
      {"nodir\\truck", "CFP", kFileNameChars, ""},  // cannot be created
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ConfigFixture f;
    fs::create_directory(f.directory() / "SUB");
    fs::create_directory(f.directory() / "SUBDIR");
    f.feed(Join(Typed(c.typed), {"Enter", "Esc"}));
    std::string name = "OLD";
    const bool chosen = SelectFile(f.d(), name, c.extension, 0, c.capacity);
    EXPECT_EQ(chosen, !c.chosen.empty());
    EXPECT_EQ(name, c.chosen.empty() ? "OLD" : c.chosen);
    EXPECT_EQ(BeepedSince(f), c.chosen.empty());
  }
}

TEST(SelectFile, PickingFromTheListAndTypeAhead) {
  ConfigFixture f;
  for (const char* n : {"ALPHA.CFP", "BRAVO.CFP", "CHARLIE.CFP"}) Touch(f.directory() / n);
  ConfigContext& d = f.d();
  // Tab to the list, the cursor starts on the first name; Right moves to BRAVO.
  f.feed({"Tab", "Right", "Enter"});
  std::string name = "";
  ASSERT_TRUE(SelectFile(d, name, "CFP", 4, kProjectNameChars));
  EXPECT_EQ(name, "BRAVO.CFP");

  // Typing "ch" puts the cursor on CHARLIE; Tab hands the list the keys, Enter picks it.
  f.feed(Join(Typed("ch"), {"Tab", "Enter"}));
  ASSERT_TRUE(SelectFile(d, name, "CFP", 4, kProjectNameChars));
  EXPECT_EQ(name, "CHARLIE.CFP");

  // A name that matches no file is taken as typed.
  f.feed(Join(Typed("new"), {"Enter"}));
  ASSERT_TRUE(SelectFile(d, name, "CFP", 4, kProjectNameChars));
  EXPECT_EQ(name, "NEW.CFP");
}

TEST(SelectFile, ANameWithAMarkByteDoesNotSplitItsRow) {
  ConfigFixture f;
  // Listed beside BRAVO, the mark byte would split the row's first field and leave BRAVO
  // outside every field.
  for (const char* n : {"A\x9DX.CFP", "BRAVO.CFP"}) Touch(f.directory() / n);
  ListFiles(f.d(), "*.CFP", 4);
  EXPECT_EQ(f.d().ui.line(0), FileListRow("BRAVO", ""));
  f.feed({"Tab", "Enter"});
  std::string name;
  ASSERT_TRUE(SelectFile(f.d(), name, "CFP", 4, kProjectNameChars));
  EXPECT_EQ(name, "BRAVO.CFP");
}

TEST(SelectFile, NoMatchingFilesStillTakesATypedName) {
  ConfigFixture f;
  f.feed(Join(Typed("fresh"), {"Enter"}));
  std::string name;
  ASSERT_TRUE(SelectFile(f.d(), name, "TRC", 0));
  EXPECT_EQ(name, "FRESH.TRC");
}

// --- asking before overwriting -------------------------------------------------------------

TEST(ConfirmOverwrite, AsksOnlyForAnExistingFile) {
  ConfigFixture f;
  ConfigContext& d = f.d();
  EXPECT_TRUE(ConfirmOverwrite(d, "NEW.DOC"));  // no key needed
  Touch(f.directory() / "OLD.DOC");
  f.feed({"n"});
  EXPECT_FALSE(ConfirmOverwrite(d, "old.doc"));
  f.feed({"J"});
  EXPECT_TRUE(ConfirmOverwrite(d, "OLD.DOC"));
  EXPECT_THROW(ConfirmOverwrite(d, "OLD.DOC"), ProgramHalt);
  EXPECT_TRUE(f.screenHas("File exists! Overwrite?  <Y> <N>"));
}

// --- the File Operations menu and the project name -----------------------------------------

TEST(FileOperations, SaveChangeProjectAndLoad) {
  ConfigFixture f;
  ConfigContext& d = f.d();
  Touch(f.directory() / "TRUCK.CFP");
  d.config.configName = "V1.23";
  // Save under DEFAULT, change the project to TRUCK (picked from the list), leave.
  f.watchFor("Saved DEFAULT.CFV, .CFP, .CFF, .ERR, .DAT");
  f.feed({"1", "7", "Tab", "Right", "Enter", "0"});
  FileOperationsMenu(d);
  EXPECT_TRUE(fs::exists(f.directory() / "DEFAULT.DAT"));
  EXPECT_TRUE(f.saw("Saved DEFAULT.CFV, .CFP, .CFF, .ERR, .DAT"));
  EXPECT_EQ(d.config.projectName, "TRUCK");

  // Loading the DEFAULT project again brings its name back.
  d.config.projectName = "DEFAULT";
  d.config.configName = "changed";
  f.feed({"2", "wait:300", "Esc"});
  FileOperationsMenu(d);
  EXPECT_EQ(d.config.configName, "V1.23");
}

TEST(FileOperations, MenuGeometryAndEveryEntryReturns) {
  // The entries whose work lies on the floors above (the traces, the editors) run as the
  // program installs them.
  testing::UiFixture f;
  Durnax& d = f.d();
  // Without a trace store the trace entries say so and return.
  f.watchFor("no trace store (not enough extended memory)");
  // The chooser of "Document Parameter" is left with Esc.
  f.feed({"3", "Esc", "4", "Esc", "5", "Esc", "6"});
  EXPECT_THROW(FileOperationsMenu(d), ProgramHalt);
  EXPECT_TRUE(f.saw("no trace store (not enough extended memory)"));
  EXPECT_TRUE(f.screenHas("File Operations"));
  EXPECT_TRUE(f.screenHas("7  Change Project Name"));
  // Eleven entries: the frame starts a row higher, so that it ends above the status line.
  EXPECT_EQ(f.machine().video.character(28, 10), 0xDA);
  EXPECT_TRUE(f.screenHas("9  Export Trace as CSV"));
  EXPECT_TRUE(f.screenHas("A  Service Report"));
}

TEST(FileOperations, ChangeProjectNameTakesTheNameWithoutItsExtension) {
  struct Case {
    std::vector<std::string> keys;
    bool changed;
    std::string project;
  };
  for (const Case& c : {Case{{"Esc"}, false, "OTHER"}, Case{{"Tab", "Enter"}, true, "TRUCK"},
                        Case{Join(Typed("bus"), {"Enter"}), true, "BUS"},
                        // A project name is a plain base name, as on the command line:
                        // a directory or drive part is refused with a beep.
                        Case{Join(Typed("sub\\truck"), {"Enter", "Esc"}), false, "OTHER"},
                        Case{Join(Typed("c:x"), {"Enter", "Esc"}), false, "OTHER"}}) {
    ConfigFixture f;
    Touch(f.directory() / "TRUCK.CFP");
    fs::create_directory(f.directory() / "SUB");
    f.d().config.projectName = "OTHER";
    f.feed(c.keys);
    EXPECT_EQ(ChangeProjectName(f.d()), c.changed);
    EXPECT_EQ(f.d().config.projectName, c.project);
    const bool refused = c.keys.size() > 2 && c.keys.back() == "Esc";
    EXPECT_EQ(BeepedSince(f), refused);
  }
}

}  // namespace
}  // namespace durnax

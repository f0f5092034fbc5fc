/*
 * Runs the parameter documentation writer against a simulated converter and against a link where
 * nothing answers. The fixture reads the configuration and writes two parameter values. It clears
 * every parameter name but 3, 28 and 195, so the table has exactly three rows. It zeroes their
 * table values, so the output must come from reading the converter. DocumentParameters with true
 * appends a status section and the table to the status file; with false it asks for a file name
 * and asks before overwriting.
 */
#include "editors/documentation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/durnax.h"
#include "config/file_operations.h"
#include "link/config_upload.h"
#include "link/parameter_exchange.h"
#include "tests/harness/file_text.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::ReadFile;
using testing::TypedName;
using testing::WriteFile;

// The documentation files written from their layouts by hand, for three parameters of the
// simulated converter: an unsigned one in tenths, a signed negative one and an unsigned
// whole one (whole physical values have no decimals). The simulated converter's clock starts on 1
// March 1999.
const std::string kTable =
    "        converter Parameter Table\r\n"
    "       Date :    1.3.1999\r\n"
    "       ----------------------------  dez    hex    normiert \r\n"
    "         3  SPD_LIMIT_SLOW .......    125  007Dh   12.500\r\n"
    "        28  CUR_LIMIT_REGEN ......   -800  FCE0h      -80\r\n"
    "       195  SRV_PASSWORD .........   4711  1267h     4711\r\n";
// The expected status section, compared byte for byte with CR LF line ends.
const std::string kStatus =
    "\r\n"
    "-----------------------------------------------------\r\n"
    "\r\n"
    "\t\tconverter Software Status\r\n"
    "\r\n"
    "VCSW   : VCSW 3.17 K390\r\n"
    "CSW    : CSW 1.42 (2026-02-11)\r\n"
    "DURNAX : DURNAX V2.05\r\n"
    "K390 traction converter 80 V / 450 A\r\n"
    "Serial number 4711-0815, built 2026-03-02\r\n"
    "Simulated converter: values follow a 40 s drive cycle.\r\n";

class DocumentationSim : public ::testing::Test {
 protected:
  void SetUp() override {
    // Running 200 ms lets the simulated link come up before the configuration is read.
    f.run(Millis(200));
    ReadConfiguration(d());
    d().config.userLevel = 0;
    // 125 in tenths is the row showing 007Dh and 12.500 in kTable.
    ASSERT_TRUE(WriteParameter(d(), 3, 125));
    ASSERT_TRUE(WriteParameter(d(), 195, 4711));
    for (int n = 1; n <= 600; ++n)
      if (n != 3 && n != 28 && n != 195) d().config.parameterDefs[n].name.clear();
    // The documentation reads the values afresh.
    for (int n : {3, 28, 195}) d().config.parameterDefs[n].value = 0;
  }
  Durnax& d() { return f.d(); }
  std::filesystem::path file(const std::string& name) { return f.ui.directory() / name; }

  LinkFixture f;
};

TEST_F(DocumentationSim, ConverterDocumentationIsAppendedSectionAfterSection) {
  ASSERT_EQ(d().config.statusDocuFileName, "DOCU7QX4.TXT");
  WriteFile(file("DOCU7QX4.TXT"), "earlier\r\n");
  // Each call appends after what the file already holds, so two calls give two sections after the
  // earlier text.
  DocumentParameters(d(), true);
  DocumentParameters(d(), true);
  EXPECT_EQ(ReadFile(file("DOCU7QX4.TXT")), "earlier\r\n" + kStatus + kTable + kStatus + kTable);
}

TEST_F(DocumentationSim, ParameterDocumentationIsANewFileOfTheTable) {
  WriteFile(file("PARAMS.DOC"), "old");
  // Answering n to the overwrite question keeps the old text, and Esc leaves the chooser;
  // answering y replaces the file and remembers its name.
  f.ui.feed({"p", "a", "r", "a", "m", "s", "Enter", "n", "Esc"});
  DocumentParameters(d(), false);
  EXPECT_EQ(ReadFile(file("PARAMS.DOC")), "old");
  f.ui.feed({"p", "a", "r", "a", "m", "s", "Enter", "y"});
  DocumentParameters(d(), false);
  EXPECT_EQ(ReadFile(file("PARAMS.DOC")), kTable);
  EXPECT_EQ(d().config.docuFileName, "PARAMS.DOC");
}

// The name offered from the converter's software version is one the chooser takes at once.
TEST_F(DocumentationSim, OfferedNameIsTakenWithEnter) {
  d().config.configName = "VCSW 3.17 K390";
  // The offered name for this version is PARA3_17.DOC, which Enter accepts unchanged.
  d().config.docuFileName = DocuFileNameFor(d().config.configName);
  f.ui.feed({"Enter"});
  DocumentParameters(d(), false);
  EXPECT_EQ(ReadFile(file("PARA3_17.DOC")), kTable);
}

TEST_F(DocumentationSim, FileOperationsOffersBoth) {
  // Key 5 with a typed name writes the parameter file and 6 appends to the status file; 0 ends the
  // menu.
  std::vector<std::string> keys = {"5"};
  for (const std::string& k : TypedName("menu")) keys.push_back(k);
  keys.insert(keys.end(), {"6", "0"});
  f.ui.feed(keys);
  FileOperationsMenu(d());
  EXPECT_EQ(ReadFile(file("MENU.DOC")), kTable);
  EXPECT_EQ(ReadFile(file("DOCU7QX4.TXT")), kStatus + kTable);
}

TEST(DocumentationSilent, WithoutAnswerTheTimeoutIsShownAndWrittenOnlyIntoTheTable) {
  // With no converter, the status section writes no file and leaves the configuration name as it
  // was. The parameter file holds the timeout line in place of the table.
  LinkFixture f("none");
  Durnax& d = f.d();
  d.config.configName = "VCSW 3.17 K390";
  d.config.parameterDefs[3].name = "P3";
  f.ui.watchFor("Transmission Timeout - operation aborted");
  DocumentParameters(d, true);
  EXPECT_TRUE(f.ui.saw("Transmission Timeout - operation aborted"));
  EXPECT_FALSE(std::filesystem::exists(f.ui.directory() / "DOCU7QX4.TXT"));
  EXPECT_EQ(d.config.configName, "VCSW 3.17 K390");

  f.ui.feed(TypedName("p"));
  DocumentParameters(d, false);
  EXPECT_EQ(ReadFile(f.ui.directory() / "P.DOC"), "Transmission Timeout - operation aborted\r\n");
}

}  // namespace
}  // namespace durnax

/*
 * Tests parameter files: the text ParameterFileText writes, TakeParameterFileLines applying a
 * file's lines by name and returning a report, and FitReport capping that report. Then, against
 * the simulated converter, it drives SaveParameterFile and LoadParameterFile with typed keys.
 * After a load, F3 on the compare screen writes the differing values, and the tests check that
 * only those changes reach the converter. WithLine and LineFor edit a saved file's text one
 * parameter line at a time.
 */
#include "editors/parameter_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/durnax.h"
#include "config/physical_values.h"
#include "link/config_upload.h"
#include "link/parameter_exchange.h"
#include "platform/pc/dos_files.h"
#include "platform/real6/number_format.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/file_text.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::ReadFile;
using testing::TypedName;
using testing::WriteFile;

// A small table: a signed format in tenths, an unsigned whole format, one that is no number.
Configuration SmallTable() {
  Configuration c;
  InitConfiguration(c);
  c.configName = "VCSW 3.17 K390";
  c.formatDefs[1].factor = Real6::FromDouble(0.1);
  c.formatDefs[1].valueType = 0;
  c.formatDefs[2].factor = Real6::FromDouble(1.0);
  c.formatDefs[2].valueType = 1;
  // Format 3 has no factor. In the expected text below its parameter 600 appears as -1.000, and
  // loading a line for it leaves the value at 7.
  c.formatDefs[3].valueType = 5;
  const struct {
    int n;
    const char* name;
    std::uint8_t format;
    std::uint16_t value;
  } rows[] = {{3, "SPD_LIMIT", 1, 125},
              {7, "NEG", 1, static_cast<std::uint16_t>(-800)},
              {195, "SRV_PASSWORD", 2, 100},
              {600, "ABCDEFGHIJKLMNOP", 3, 7}};
  for (const auto& r : rows) {
    ParameterDef& p = c.parameterDefs[r.n];
    p.name = r.name;
    p.formatIndex = r.format;
    p.value = r.value;
    // All four rows get level 2, so access level plays no part in these tests of the text alone.
    p.accessLevel = 2;
  }
  return c;
}

TEST(ParameterFileText, VersionHeadingAndOneLinePerNamedParameter) {
  // Each value is raw times factor with three decimals. For example 125 × 0.1 gives 12.500, -800 ×
  // 0.1 gives -80.000, and 100 × 1 gives 100.000. The ID is right-aligned in three columns, and
  // every line ends in CRLF.
  EXPECT_EQ(ParameterFileText(SmallTable()),
            "VCSW 3.17 K390\r\n"
            " ID   Value    Name\r\n"
            "  3     12.500  SPD_LIMIT\r\n"
            "  7    -80.000  NEG\r\n"
            "195    100.000  SRV_PASSWORD\r\n"
            "600     -1.000  ABCDEFGHIJKLMNOP\r\n");
}

TEST(ParameterFileText, FinerFormatsGetTheDecimalsThatLoadBackToTheSameValue) {
  Configuration c = SmallTable();
  c.formatDefs[4].factor = Real6::FromDouble(0.0001);
  c.formatDefs[4].valueType = 1;
  // Three decimals would write raw 25 as 0.003, which reads back as 30, so a fourth decimal is
  // needed. 1230 gives 0.123 exactly and keeps three.
  c.parameterDefs[10] = {25, "R", 4, 2};
  c.parameterDefs[11] = {1230, "R2", 4, 2};
  const std::string text = ParameterFileText(c);
  EXPECT_NE(text.find("\r\n 10     0.0025  R\r\n 11      0.123  R2\r\n"), std::string::npos);
  Configuration loaded = c;
  // The values are zeroed so that matching 25 and 1230 afterwards can only come from the text. The
  // empty report means no line was faulted.
  loaded.parameterDefs[10].value = loaded.parameterDefs[11].value = 0;
  EXPECT_TRUE(TakeParameterFileLines(loaded, SplitTextLines(text)).empty());
  EXPECT_EQ(loaded.parameterDefs[10].value, 25);
  EXPECT_EQ(loaded.parameterDefs[11].value, 1230);
}

TEST(ParameterFileLines, ValuesByNameAndEveryProblemReported) {
  const std::string head = "VCSW 3.17 K390\r\n ID   Value    Name\r\n";
  struct Case {
    const char* name;
    std::string body;                   // the lines after the heading
    std::vector<std::uint16_t> values;  // of 3, 7 and 195 afterwards
    std::vector<std::string> report;
  };
  // Each case starts from SmallTable, so an untouched parameter keeps 125, -800 or 100.
  const std::uint16_t neg = static_cast<std::uint16_t>(-800);
  const Case cases[] = {
      {"complete file", ParameterFileText(SmallTable()).substr(head.size()), {125, neg, 100}, {}},
      {"numbers ignored, names in any case, the later of two wins, blank lines skipped",
       "99 1.5 spd_limit\r\n\r\n  ;  \r\n1 -2.5 NEG\r\n1 2 SRV_PASSWORD\r\n0 3.0 SPD_LIMIT\r\n"
       "0 0 ABCDEFGHIJKLMNOP\r\n",
       {30, static_cast<std::uint16_t>(-25), 2},
       {}},
      {"unsigned limit, overflow, a comma splits words, syntax error, no name",
       "1 65535.0 SRV_PASSWORD\r\n2 65537 SRV_PASSWORD\r\n3 12,5 SPD_LIMIT\r\n"
       "4 x1.5 SPD_LIMIT\r\n5 4.5\r\n",
       {125, neg, 65535},
       {"Line 4: SRV_PASSWORD overflow", "Line 6: SPD_LIMIT value syntax error",
        "Line 7: name missing", "", "Parameters missing in converter software:", "-5", "",
        "Parameters missing in file:", "-SPD_LIMIT", "-NEG", "-ABCDEFGHIJKLMNOP"}},
      {"a value that is no number has its own message",
       "1 1.0 SPD_LIMIT\r\n2 - \r\n3 1 SRV_PASSWORD\r\n",
       {10, neg, 1},
       {"Line 4: value syntax error", "", "Parameters missing in file:", "-NEG",
        "-ABCDEFGHIJKLMNOP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configuration t = SmallTable();
    const auto report = TakeParameterFileLines(t, SplitTextLines(head + c.body));
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(t.parameterDefs[3].value, c.values[0]);
    EXPECT_EQ(t.parameterDefs[7].value, c.values[1]);
    EXPECT_EQ(t.parameterDefs[195].value, c.values[2]);
    // The no-number format takes no value from any line, whatever the file says.
    EXPECT_EQ(t.parameterDefs[600].value, 7);  // no number: stays as it was
  }
}

TEST(ParameterFileLines, UnknownNamesBeyondThirtyTwoAreCounted) {
  Configuration t = SmallTable();
  std::string text = ParameterFileText(t);
  // 40 names the table lacks. The report holds one entry, then the heading, then the first 32
  // names, then the rest counted: 40 − 32 = 8.
  for (int i = 0; i < 40; ++i) text += "1 1 UNKNOWN" + std::to_string(i) + "\r\n";
  const auto report = TakeParameterFileLines(t, SplitTextLines(text));
  ASSERT_EQ(report.size(), 2u + 32u + 1u);
  EXPECT_EQ(report[1], "Parameters missing in converter software:");
  EXPECT_EQ(report[2], "-UNKNOWN0");
  EXPECT_EQ(report[33], "-UNKNOWN31");
  EXPECT_EQ(report[34], "and 8 more");
}

TEST(ParameterFileReport, FitsTheLinesWithTheRestCounted) {
  const auto numbered = [](std::size_t n) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(std::to_string(i) + "m");
    return v;
  };
  // A report of exactly the limit passes unchanged. With 1000 entries, 600 are kept and the last
  // line counts the rest: 1000 − 600 = 400.
  EXPECT_EQ(FitReport(numbered(601), 601), numbered(601));
  const auto fitted = FitReport(numbered(1000), 601);
  ASSERT_EQ(fitted.size(), 601u);
  EXPECT_EQ(fitted[599], "599m");
  EXPECT_EQ(fitted[600], "... and 400 more messages");
}

// The text of a file with the line of parameter `name` replaced.
std::string WithLine(const std::string& text, const std::string& name, const std::string& line) {
  std::vector<std::string> lines = SplitTextLines(text);
  bool found = false;
  for (std::string& l : lines) {
    // A line matches only when two spaces precede the name at its end. Every matching line is
    // replaced, and finding none fails the test.
    if (l.size() >= name.size() + 2 && l.substr(l.size() - name.size() - 2) == "  " + name) {
      l = line;
      found = true;
    }
  }
  EXPECT_TRUE(found) << name;
  return JoinTextLines(lines);
}

// Parameter files against the simulated converter, its configuration read.
class ParameterFileSim : public ::testing::Test {
 protected:
  void SetUp() override {
    f.run(Millis(200));
    ReadConfiguration(d());
    // The tests below name parameters by the converter's table, starting from parameter 3.
    ASSERT_EQ(d().config.parameterDefs[3].name, "SPD_LIMIT_SLOW");
  }
  Durnax& d() { return f.d(); }
  sim::Converter& conv() { return f.sim().converter(); }
  std::uint32_t writes() { return conv().commandCount(command::kWriteParameter); }
  std::filesystem::path file(const std::string& name) { return f.ui.directory() / name; }
  // The file's line for parameter n holding `raw`.
  std::string LineFor(int n, std::uint16_t raw) {
    Configuration& c = d().config;
    // The raw value is set only to format the line through ParameterToPhysical. It is restored
    // before returning, so the table is unchanged. The layout, with a 3-wide ID, a 9-wide value
    // with 3 decimals and the name, follows ParameterFileText.
    const std::uint16_t held = c.parameterDefs[n].value;
    c.parameterDefs[n].value = raw;
    const std::string line = IntText(n, 3) + "  " + RealText(ParameterToPhysical(c, n), 9, 3) +
                             "  " + c.parameterDefs[n].name;
    c.parameterDefs[n].value = held;
    return line;
  }
  std::array<std::uint16_t, 601> ConverterValues() {
    // Index 0 stays zero, since parameters run from 1 to 600.
    std::array<std::uint16_t, 601> v{};
    for (int n = 1; n <= 600; ++n) v[n] = conv().parameterValue(n);
    return v;
  }

  LinkFixture f;
};

TEST_F(ParameterFileSim, SavedEditedByHandAndLoadedWritesExactlyTheChange) {
  d().config.userLevel = 0;
  ASSERT_TRUE(WriteParameter(d(), 9, 77));
  d().config.parameterDefs[9].value = 1;  // the table is behind the converter: F2 reads first
  f.ui.feed(TypedName("set"));
  SaveParameterFile(d());
  EXPECT_EQ(d().parameterFileName, "SET.PAR");
  const std::string saved = ReadFile(file("SET.PAR"));
  EXPECT_EQ(saved, ParameterFileText(d().config));
  EXPECT_NE(saved.find(LineFor(9, 77) + "\r\n"), std::string::npos);

  // SPD_LIMIT_SLOW to 12.5 km/h; the line of SPD_KP garbled.
  std::string edited = WithLine(saved, "SPD_LIMIT_SLOW", LineFor(3, 125));
  // "1..5" is no number, so SPD_KP is reported as a syntax error and also as missing in the file.
  edited = WithLine(edited, "SPD_KP", "  7  1..5  SPD_KP");
  WriteFile(file("EDIT.PAR"), edited);
  const auto before = ConverterValues();
  int sendable = 0;
  for (int n = 1; n <= 600; ++n) sendable += !d().config.parameterDefs[n].name.empty();
  const std::uint32_t writesBefore = writes();

  f.ui.watchFor(": SPD_KP value syntax error");
  f.ui.watchFor("Parameters missing in file:");
  f.ui.watchFor("-SPD_KP");
  std::vector<std::string> keys = TypedName("edit");
  keys.push_back("Esc");  // the report
  keys.push_back("F3");   // the compare screen: write everything
  keys.push_back("Esc");  // the write report
  f.ui.feed(keys);
  EXPECT_TRUE(LoadParameterFile(d()));
  EXPECT_TRUE(f.ui.saw(": SPD_KP value syntax error"));
  EXPECT_TRUE(f.ui.saw("Parameters missing in file:"));
  EXPECT_TRUE(f.ui.saw("-SPD_KP"));

  // Only what differs goes to the converter.
  EXPECT_GT(sendable, 1);
  EXPECT_EQ(writes() - writesBefore, 1u);
  auto expected = before;
  expected[3] = 125;
  EXPECT_EQ(ConverterValues(), expected);
}

TEST_F(ParameterFileSim, CustomerSendsOnlyWhatItMayAndEveryRefusalIsReported) {
  d().config.userLevel = 2;
  ReadAllParameters(d());
  // SPD_MAX_FWD (level 1) changed but not sent; SPD_LIMIT_SLOW (level 2) sent; SPD_RAMP_UP
  // (level 2) beyond the converter's 500 counts refused, which the report says.
  ASSERT_EQ(d().config.parameterDefs[1].accessLevel, 1);
  ASSERT_EQ(d().config.parameterDefs[4].accessLevel, 2);
  std::string text = ParameterFileText(d().config);
  text = WithLine(text, "SPD_MAX_FWD", LineFor(1, 700));
  text = WithLine(text, "SPD_LIMIT_SLOW", LineFor(3, 200));
  // 501 passes the file's format but exceeds the converter's 500 counts. It is sent and then
  // refused.
  text = WithLine(text, "SPD_RAMP_UP", LineFor(4, 501));
  WriteFile(file("C.PAR"), text);
  const auto before = ConverterValues();

  f.ui.watchFor("  4  SPD_RAMP_UP: refused, the converter keeps");
  f.ui.watchFor("  1  SPD_MAX_FWD: not written, not writable");
  std::vector<std::string> keys = TypedName("c");
  keys.push_back("F3");   // the compare screen: write everything
  keys.push_back("Esc");  // the write report
  keys.push_back("Esc");  // the compare screen, with what still differs
  f.ui.feed(keys);
  EXPECT_TRUE(LoadParameterFile(d()));
  EXPECT_TRUE(f.ui.saw("  4  SPD_RAMP_UP: refused, the converter keeps"));
  EXPECT_TRUE(f.ui.saw("  1  SPD_MAX_FWD: not written, not writable"));
  // Parameters 1 and 2 are level 1 and never sent. Parameter 4 counts as a write even though the
  // converter keeps its value, so only parameter 3 changes.
  EXPECT_EQ(writes(), 2u);  // 3 and 4: 1 and 2 have level 1
  auto expected = before;
  expected[3] = 200;
  EXPECT_EQ(ConverterValues(), expected);
  EXPECT_EQ(d().config.parameterDefs[1].value, before[1]);  // the file's value was never sent
}

TEST_F(ParameterFileSim, AnotherVersionLoadsOnlyAfterYes) {
  d().config.userLevel = 0;
  ReadAllParameters(d());
  const std::string text = ParameterFileText(d().config);
  WriteFile(file("OLD.PAR"), WithLine("VCSW 2.00\r\n" + text.substr(text.find("\r\n") + 2),
                                      "SPD_LIMIT_SLOW", LineFor(3, 99)));
  // "n" runs first, so the check for 60 sees the converter before any write. "y" then loads the
  // file, and F3 writes 99.
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    std::vector<std::string> keys = TypedName("old");
    keys.push_back(answer);
    if (answer[0] == 'y') keys.insert(keys.end(), {"F3", "Esc"});  // write all, the report
    f.ui.feed(keys);
    f.ui.watchFor("Version not corresponding! Continue anyway?");
    EXPECT_EQ(LoadParameterFile(d()), answer[0] == 'y');
    EXPECT_TRUE(f.ui.saw("Version not corresponding! Continue anyway?"));
    EXPECT_EQ(conv().parameterValue(3), answer[0] == 'y' ? 99 : 60);
  }
}

TEST_F(ParameterFileSim, ReportLongerThanTheLinesIsCountedAndTheRestStillSent) {
  d().config.userLevel = 0;
  ReadAllParameters(d());
  std::string text = WithLine(ParameterFileText(d().config), "SPD_LIMIT_SLOW", LineFor(3, 111));
  // Each broken line adds a report message. FitReport caps the report, so the last visible line
  // counts the remainder, while the valid line for parameter 3 is still written.
  for (int i = 0; i < 1000; ++i) text += "1 ? BROKEN\r\n";
  WriteFile(file("BIG.PAR"), text);
  const std::string firstRow = d().ui.line(0);
  std::vector<std::string> keys = TypedName("big");
  for (int i = 0; i < 40; ++i) keys.push_back("PgDn");
  keys.push_back("Esc");
  keys.insert(keys.end(), {"F3", "Esc"});  // the compare screen: write all; the report
  f.ui.watchFor("... and 400 more messages");
  f.ui.feed(keys);
  EXPECT_TRUE(LoadParameterFile(d()));
  EXPECT_TRUE(f.ui.saw("... and 400 more messages"));
  EXPECT_EQ(conv().parameterValue(3), 111);
  // The report screen restores the text rows it covered once it closes.
  EXPECT_EQ(d().ui.line(0), firstRow);  // lineBuffer as it was
}

TEST_F(ParameterFileSim, SaveAsksBeforeOverwritingAndKeepsTheOldFileOnNo) {
  d().config.userLevel = 0;
  WriteFile(file("KEEP.PAR"), "old");
  // After "n" the old file stays, and Esc ends the prompt. The second round answers "y" and
  // overwrites.
  f.ui.feed({"k", "e", "e", "p", "Enter", "n", "Esc"});
  SaveParameterFile(d());
  EXPECT_EQ(ReadFile(file("KEEP.PAR")), "old");
  f.ui.feed({"k", "e", "e", "p", "Enter", "y"});
  SaveParameterFile(d());
  EXPECT_EQ(ReadFile(file("KEEP.PAR")), ParameterFileText(d().config));
}

TEST(ParameterFileSilent, NothingSavedWithoutAnswer) {
  // With no link the save cannot read values from the converter. It aborts with the timeout
  // message, and no file is created.
  LinkFixture f("none");
  f.d().config.parameterDefs[3].name = "P3";
  f.ui.watchFor("Transmission Timeout - operation aborted");
  f.ui.feed(TypedName("x"));
  SaveParameterFile(f.d());
  EXPECT_TRUE(f.ui.saw("Transmission Timeout - operation aborted"));
  EXPECT_FALSE(std::filesystem::exists(f.ui.directory() / "X.PAR"));
}

}  // namespace
}  // namespace durnax

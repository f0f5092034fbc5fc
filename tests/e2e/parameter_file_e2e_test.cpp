// The built program saves the simulated converter's parameters, loads a copy edited by hand
// and documents the result, driven by key scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace {

using durnax::testing::ReadFile;
using durnax::testing::WriteFile;

// Wraps `script` so that it starts once the simulated link is up and the header names the
// converter's software, inside the Edit Parameter screen opened with key 2, and ends with Esc back
// at the Main Menu. Each call starts a fresh program and simulator.
int RunScript(const durnax::testing::TempDir& dir, const std::string& script) {
  std::ofstream(dir / "s.txt") << "wait-text \"SW: <VCSW 3.17 K390>\" 30s\n"
                                  "wait-text \"Main Menu\"\n"
                                  "key 2\n"
                                  "wait-text \"Edit Parameter\"\n"
                               << script
                               << "key Esc\n"
                                  "wait-text \"Main Menu\"\n";
  // Running in the temporary directory keeps s.txt, out.txt, err.txt and every saved .PAR or .TXT
  // file there. Standard input comes from /dev/null, so the program never sees a terminal.
  const std::string cmd = "cd '" + dir.path().string() + "' && '" + DURNAX_BINARY +
                          "' --headless --virtual-time --sim --script s.txt DEFAULT"
                          " </dev/null >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  // A run ended by a signal gives -1, which no real exit status 0 to 255 can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `text` with `from` replaced once; the test fails when it is not there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // A missing `from` records a failure but returns `text` unchanged, so the remaining checks still
  // run.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Uses two program runs. The first saves the parameters as TRUCK.PAR with F2. The second loads a
// hand-edited copy with F3, walks through the error report, compare screen and report writing,
// saves AFTER.PAR and documents with F4.
TEST(ParameterFileScript, SavedEditedByHandLoadedBackAndDocumented) {
  const durnax::testing::TempDir dir("e2e-parfile");
  ASSERT_EQ(RunScript(dir,
                      "key F2\n"
                      "wait-text \"Select File\"\n"
                      "type truck\n"
                      "key Enter\n"),
            0)
      << ReadFile(dir / "err.txt");
  const std::string saved = ReadFile(dir / "TRUCK.PAR");
  // 37 is the software line "VCSW 3.17 K390\r\n" (16 bytes) plus the column header " ID   Value
  // Name\r\n" (21 bytes).
  ASSERT_EQ(saved.substr(0, 37), "VCSW 3.17 K390\r\n ID   Value    Name\r\n");

  // One value changed (SPD_LIMIT_SLOW from its default 6 km/h), one line garbled.
  const std::string changed = "  3     12.500  SPD_LIMIT_SLOW\r\n";
  std::string edited = Replaced(saved, "  3      6.000  SPD_LIMIT_SLOW\r\n", changed);
  // `kp` points at the name column of the SPD_KP line. The line start is one past the preceding
  // '\n', so the substring up to `kp` is its ID and value columns. Replacing those with "  7
  // 0..8" leaves a value that is no number.
  const std::size_t kp = saved.find("  SPD_KP\r\n");
  ASSERT_NE(kp, std::string::npos);
  const std::size_t kpStart = saved.rfind('\n', kp) + 1;
  edited = Replaced(edited, saved.substr(kpStart, kp - kpStart), "  7  0..8");
  WriteFile(dir / "EDIT.PAR", edited);

  // Loaded into a freshly started converter, saved again and documented.
  ASSERT_EQ(RunScript(dir,
                      "key F3\n"
                      "wait-text \"Select File\"\n"
                      "type edit\n"
                      "key Enter\n"
                      "wait-text \"parameter load errors\" 10s\n"
                      "dump report.txt\n"
                      "key Esc\n"
                      "wait-text \"Compare: converter / EDIT.PAR\" 10s\n"
                      "dump compare.txt\n"
                      "key F3\n"
                      "wait-text \"Write Report\" 10s\n"
                      "key Esc\n"
                      "key F2\n"
                      "wait-text \"Select File\" 120s\n"
                      "type after\n"
                      "key Enter\n"
                      "key F4\n"),
            0)
      << ReadFile(dir / "err.txt");
  // The garbled line is reported as a syntax error and its parameter is also listed as missing
  // from the file.
  const std::string report = ReadFile(dir / "report.txt");
  EXPECT_NE(report.find("Line 9: SPD_KP value syntax error"), std::string::npos) << report;
  EXPECT_NE(report.find("Parameters missing in file:"), std::string::npos) << report;
  EXPECT_NE(report.find("-SPD_KP"), std::string::npos) << report;

  // The compare screen lists only the changed value.
  const std::string compare = ReadFile(dir / "compare.txt");
  // The converter's value comes first, then the file's.
  EXPECT_NE(compare.find("[ ]   3 SPD_LIMIT_SLOW   6.000 km/h       12.500 km/h"),
            std::string::npos)
      << compare;
  // SPD_KP is absent because its refused line left the converter's value as it was.
  EXPECT_EQ(compare.find("SPD_KP"), std::string::npos) << compare;

  // The converter holds exactly the one changed value.
  EXPECT_EQ(ReadFile(dir / "AFTER.PAR"),
            Replaced(saved, "  3      6.000  SPD_LIMIT_SLOW\r\n", changed));

  const std::string docu = ReadFile(dir / "DOCU7QX4.TXT");
  EXPECT_TRUE(
      docu.starts_with("\r\n-----------------------------------------------------\r\n\r\n"
                       "\t\tconverter Software Status\r\n\r\n"
                       "VCSW   : VCSW 3.17 K390\r\n"
                       "CSW    : CSW 1.42 (2026-02-11)\r\n"
                       "DURNAX : DURNAX V2.05\r\n"))
      << docu;
  EXPECT_NE(docu.find("Simulated converter: values follow a 40 s drive cycle.\r\n"
                      "        converter Parameter Table\r\n"
                      "       Date :    1.3.1999\r\n"
                      "       ----------------------------  dez    hex    normiert \r\n"
                      "         1  SPD_MAX_FWD .......... "),
            std::string::npos)
      << docu;
  // Raw 125 is hex 007D and shows normalised as 12.500, matching the 12.5 km/h typed in the editor
  // test.
  EXPECT_NE(docu.find("\r\n         3  SPD_LIMIT_SLOW .......    125  007Dh   12.500\r\n"),
            std::string::npos)
      << docu;
}

}  // namespace

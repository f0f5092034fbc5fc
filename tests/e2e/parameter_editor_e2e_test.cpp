// The built program edits a parameter of the simulated converter, driven by a key script.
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

TEST(ParameterEditorScript, PhysicalValueWrittenAndOutOfRangeRefused) {
  const durnax::testing::TempDir dir("e2e-param");
  // The program reads the configuration by itself once the link is up; the header then
  // names the converter's software.
  std::ofstream(dir / "s.txt") << "wait-text \"SW: <VCSW 3.17 K390>\" 30s\n"
                                  "wait-text \"Main Menu\"\n"
                                  "key 2\n"
                                  "wait-text \"Edit Parameter\"\n"
                                  "key Down\n"
                                  "type 12.5\n"
                                  "key Enter\n"
                                  "wait-text \"    12.5\"\n"
                                  "dump written.txt\n"
                                  "type 99999\n"
                                  "key Enter\n"
                                  "wait 1s\n"
                                  "dump refused.txt\n"
                                  "key Esc\n"
                                  "wait-text \"Main Menu\"\n";
  EXPECT_EQ(RunDurnax(dir, "--headless --virtual-time --sim --script s.txt DEFAULT"), 0)
      << ReadFile(dir / "err.txt");

  // Row 7: SPD_LIMIT_SLOW in all five forms, as the converter read it back.
  const std::string row =
      "│   3│ SPD_LIMIT_SLOW  │    12.5  km/h  │   125 │ 007D │00000000│01111101";
  EXPECT_NE(ReadFile(dir / "written.txt").find(row), std::string::npos)
      << ReadFile(dir / "written.txt");
  const std::string refused = ReadFile(dir / "refused.txt");
  EXPECT_NE(refused.find(row), std::string::npos) << refused;
  EXPECT_EQ(refused.find("99999"), std::string::npos);
}

}  // namespace

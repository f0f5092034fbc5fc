// The built program edits the display definitions of the simulated converter's variables,
// driven by a key script, and shows the new instruments on the display screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/png_image.h"
#include "tests/harness/temp_dir.h"

namespace {

using durnax::RgbImage;
using durnax::testing::DecodeOwnPng;
using durnax::testing::IsColour;
using durnax::testing::ReadFile;
using durnax::testing::RunDurnax;

constexpr int kLightGrey = 7;

// Whether any pixel of the box shows light grey, the face of every instrument.
bool HasFace(const RgbImage& image, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (IsColour(image, x, y, kLightGrey)) return true;
  return false;
}

TEST(DisplayEditorScript, NewInstrumentsOfSpeedAppearOnTheDisplay) {
  const durnax::testing::TempDir dir("e2e-display");
  // At the customer level SPEED is the first line; its flags a and d are fields 4 and 5.
  std::ofstream(dir / "s.txt") << "wait-text \"SW: <VCSW 3.17 K390>\" 30s\n"
                                  "wait-text \"Main Menu\"\n"
                                  "key 1\n"
                                  "wait-text \"Edit Displays\"\n"
                                  "key Tab Tab Tab Enter Tab Enter\n"
                                  "dump edit.txt\n"
                                  "key Esc\n"
                                  "wait-text \"Main Menu\"\n"
                                  "key 4\n"
                                  "wait 2s\n"
                                  "png display.png\n"
                                  "key Esc\n"
                                  "wait-text \"Main Menu\"\n";
  EXPECT_EQ(RunDurnax(dir, "--headless --virtual-time --sim --script s.txt DEFAULT"), 0)
      << ReadFile(dir / "err.txt");

  const std::string edit = ReadFile(dir / "edit.txt");
  EXPECT_NE(edit.find("   1│SPEED  "), std::string::npos) << edit;
  EXPECT_NE(edit.find("│*│*│ │"), std::string::npos) << edit;

  const std::string png = ReadFile(dir / "display.png");
  const RgbImage image = DecodeOwnPng(std::vector<std::uint8_t>(png.begin(), png.end()));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  // The bar gauge takes the first four cells of the first column, the value box the cell
  // beside its top; the cell after that stays empty.
  EXPECT_TRUE(HasFace(image, 0, 20, 79, 179));
  EXPECT_TRUE(HasFace(image, 80, 20, 159, 59));
  EXPECT_FALSE(HasFace(image, 160, 20, 239, 59));
}

}  // namespace

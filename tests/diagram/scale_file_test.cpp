/*
 * Tests the scale file that stores the five diagram panes. A byte-by-byte builder writes the
 * expected file from the record layout, and the fixture gives every pane distinct values, so a
 * saved and reloaded pane can be compared field by field. The tests cover a round trip, damaged
 * files refused with a warning, a missing or overlong file, and loading at start-up from the
 * project named on the command line.
 */
#include "diagram/scale_file.h"

#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "diagram/diagram_context.h"
#include "platform/bytes/little_endian.h"
#include "tests/harness/file_text.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Pane i with a value of its own in every field.
DiagramPane NumberedPane(int i) {
  DiagramPane p;
  p.timeStart = -100 * i - 1;
  p.timeEnd = 70000 + i;
  p.timeStep = 5 + i;
  p.yMax = Real6::FromDouble(400.5 + i);
  p.yMin = Real6::FromDouble(-12.25 - i);
  p.yStep = 50 + i;
  p.xMin = -i;
  p.xMax = 800 + i;
  p.xStep = Real6::FromDouble(0.5 * i);
  p.top = static_cast<std::int16_t>(20 + i);
  p.bottom = static_cast<std::int16_t>(459 - i);
  p.paneMode = static_cast<std::uint8_t>(i % 3);
  p.timeUnit = static_cast<std::uint8_t>(i % 4);
  p.startPage = 8192u * i + 0x01000000u;
  // Only entries 1 to 4 are set, because those are the ones a record carries.
  for (int c = 1; c <= 4; ++c) {
    p.curves[c] = static_cast<std::int16_t>(10 * i + c);
    p.curveBits[c] = static_cast<std::uint16_t>(0x8001 + 0x100 * i + c);
  }
  return p;
}

void Real(std::string& out, const Real6& r) {
  out.append(r.bytes.begin(), r.bytes.end());
}
// Low byte first: 0x8102 is appended as 0x02 then 0x81.
void Word(std::string& out, std::uint16_t w) {
  out += static_cast<char>(w & 0xFF);
  out += static_cast<char>(w >> 8);
}
// Low word first, so each long takes four bytes in little-endian order.
void Long(std::string& out, std::uint32_t l) {
  Word(out, static_cast<std::uint16_t>(l & 0xFFFF));
  Word(out, static_cast<std::uint16_t>(l >> 16));
}

// The scale file as its layout has it: the header field, then the five records, pane 0's
// top replaced by the pane count.
std::string ScaleFileBytes(int paneCount) {
  // The header field is 17 bytes: nine of text and eight zeros. Each record below is 12 + 36 + 4 +
  // 2 + 4 + 16 = 74 bytes, so five records give the 387 bytes that the damage test expects.
  std::string out = std::string("\x08TIM_V1.0") + std::string(8, '\0');
  for (int i = 0; i <= 4; ++i) {
    const DiagramPane p = NumberedPane(i);
    Long(out, static_cast<std::uint32_t>(p.timeStart));
    Long(out, static_cast<std::uint32_t>(p.timeEnd));
    Long(out, static_cast<std::uint32_t>(p.timeStep));
    for (const Real6* r : {&p.yMax, &p.yMin, &p.yStep, &p.xMin, &p.xMax, &p.xStep}) Real(out, *r);
    // Pane 0's top word sits at offset 17 + 12 + 36 = 65, the spot the damage test overwrites.
    Word(out, static_cast<std::uint16_t>(i == 0 ? paneCount : p.top));
    Word(out, static_cast<std::uint16_t>(p.bottom));
    out += static_cast<char>(p.paneMode);
    out += static_cast<char>(p.timeUnit);
    Long(out, p.startPage);
    for (int c = 1; c <= 4; ++c) Word(out, static_cast<std::uint16_t>(p.curves[c]));
    for (int c = 1; c <= 4; ++c) Word(out, p.curveBits[c]);
  }
  return out;
}

class ScaleFileTest : public ::testing::Test {
 protected:
  ScaleFileTest() {
    d().config.projectName = "RIG";
    // With every pane distinct, a load that skips or misplaces a pane shows up in the comparisons.
    for (int i = 0; i <= 4; ++i) d().diagram.panes[i] = NumberedPane(i);
  }
  Durnax& d() { return ui.d(); }
  std::filesystem::path file() { return ui.directory() / "RIG.TIM"; }

  testing::UiFixture ui;
};

TEST_F(ScaleFileTest, SavedAsTheLayoutAndReadBackWithThePaneCount) {
  d().diagram.paneCount = 3;
  ASSERT_TRUE(SaveScaleFile(d()));
  EXPECT_EQ(ReadFile(file()), ScaleFileBytes(3));

  for (int i = 0; i <= 4; ++i) d().diagram.panes[i] = DiagramPane{};
  d().diagram.paneCount = 0;
  LoadScaleFile(d());
  EXPECT_EQ(d().diagram.paneCount, 3);
  for (int i = 0; i <= 4; ++i) {
    DiagramPane expected = NumberedPane(i);
    // The loaded pane 0 keeps the count in its top field as well as in paneCount.
    if (i == 0) expected.top = 3;
    std::array<std::uint8_t, kPaneRecordBytes> got{}, want{};
    // Encoding both panes compares every field of the record in one check.
    EncodePane(d().diagram.panes[i], got.data());
    EncodePane(expected, want.data());
    EXPECT_EQ(got, want) << "pane " << i;
  }
}

TEST_F(ScaleFileTest, DamagedFilesAreRefusedWithAWarningAndThePanesKept) {
  const std::string good = ScaleFileBytes(2);
  auto withCount = [&](int count) {
    std::string bytes = good;
    // Bytes 65 and 66 hold the count, low byte first; -1 is written as 0xFF 0xFF.
    bytes[65] = static_cast<char>(count & 0xFF);
    bytes[66] = static_cast<char>((count >> 8) & 0xFF);
    return bytes;
  };
  struct Case {
    std::string bytes;
    const char* warning;
  };
  const Case cases[] = {
      {withCount(5), "Cannot read RIG.TIM: pane count 5"},
      {withCount(-1), "Cannot read RIG.TIM: pane count -1"},
      {good.substr(0, 386), "Cannot read RIG.TIM: only 386 of 387 bytes"},
      {"", "Cannot read RIG.TIM: only 0 of 387 bytes"},
      {"\x07TIM_V1.0" + good.substr(9), "Cannot read RIG.TIM: not a scale file"},
      {"\x08TIM_V1.1" + good.substr(9), "Cannot read RIG.TIM: not a scale file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // The panes and count are reset in each case, so a partly applied load would show in the count
    // or in pane 3.
    for (int i = 0; i <= 4; ++i) d().diagram.panes[i] = DefaultPane();
    d().diagram.paneCount = 1;
    WriteFile(file(), c.bytes);
    ui.watchFor(c.warning);
    // Esc is the key the warning waits for; without it the fixture runs out of keys.
    ui.feed({"Esc"});
    LoadScaleFile(d());
    EXPECT_TRUE(ui.saw(c.warning));
    EXPECT_EQ(d().diagram.paneCount, 1);
    EXPECT_EQ(d().diagram.panes[3].timeEnd, DefaultPane().timeEnd);
  }
}

TEST_F(ScaleFileTest, AMissingFileChangesNothingAndALongerOneIsReadToItsRecord) {
  d().diagram.paneCount = 4;
  // No RIG.TIM exists yet, so this load must keep the fixture's panes and count.
  LoadScaleFile(d());
  EXPECT_EQ(d().diagram.paneCount, 4);
  EXPECT_EQ(d().diagram.panes[2].timeEnd, NumberedPane(2).timeEnd);

  // Bytes after the 387 of the layout are not read.
  WriteFile(file(), ScaleFileBytes(1) + "trailing bytes");
  // Pane 2 is cleared so that its NumberedPane value can only come back from the file.
  d().diagram.panes[2] = DefaultPane();
  LoadScaleFile(d());
  EXPECT_EQ(d().diagram.paneCount, 1);
  EXPECT_EQ(d().diagram.panes[2].timeEnd, NumberedPane(2).timeEnd);
}

TEST(ScaleFileStartUp, TheProjectsScaleFileIsReadAfterTheCommandLine) {
  // Started with the project named on its command line, the program takes that project's
  // panes before it shows the main menu.
  testing::UiFixture ui;
  WriteFile(ui.directory() / "TRUCK.TIM", ScaleFileBytes(2));
  Durnax& d = ui.d();
  EXPECT_EQ(d.diagram.paneCount, 0);
  EXPECT_EQ(d.diagram.panes[0].bottom, 459) << "pane 0 is the default from start-up on";
  d.arguments = {"TRUCK"};
  ParseCommandLine(d);
  EXPECT_EQ(d.diagram.paneCount, 2);
  // 11 is NumberedPane(1).curves[1], 10 * 1 + 1, so pane 1 came from TRUCK.TIM.
  EXPECT_EQ(d.diagram.panes[1].curves[1], 11);
}

}  // namespace
}  // namespace durnax

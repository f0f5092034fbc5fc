// The built program's timing diagram against the built-in simulator, driven by a key script:
// a slow trace recorded, shown in four panes set up through their dialogs, measured,
// optimised, saved and loaded again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/diagram_pane.h"
#include "link/trace_record.h"
#include "platform/bytes/little_endian.h"
#include "platform/real6/real6.h"
#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/graphics_cells.h"
#include "tests/harness/png_image.h"
#include "tests/harness/slow_trace_script.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

using testing::ReadFile;

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// The cells of the graphics screen in a picture: the black of the read-out's text is its ink.
std::string PictureCells(const RgbImage& image, int column, int row, int count) {
  VgaPlanes vga;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      vga.setPixel(x, y, p[0] == 0 && p[1] == 0 && p[2] == 0 ? colour::kBlack : colour::kWhite);
    }
  return testing::GraphicsCells(vga, column, row, count);
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Changes pane `downs` places below the first through its dialog: curve 1 := `variable`.
std::string ChangeCurve(int downs, const std::string& variable) {
  std::string keys = "key C";
  for (int i = 0; i < downs; ++i) keys += " Down";
  return keys + " Enter Enter\ntype " + variable + "\nkey Enter F1\n";
}

TEST(TimingDiagramScript, RecordedTraceShownMeasuredOptimisedSavedAndLoadedAgain) {
  const testing::TempDir dir("e2e-diagram");
  // N_MOTOR, SPEED, THROTTLE, U_BAT
  testing::WriteFile(dir.path() / "DURNAX.TSS", testing::SlowTraceSetFile({2, 1, 4, 12}));
  std::ofstream(dir.path() / "s.txt") << testing::RecordSlowTraceLines(4)
                                      << "key 6\n"
                                         "wait 1s\n"
                                         // The diagram opens on the four recorded channels
                                         // in one pane; curves 2 to 4 are taken out of it.
                                         "png start.png\n"
                                         "key C Down Enter Backspace Enter Down Enter "
                                         "Backspace Enter Down Enter Backspace Enter F1\n"
                                         // The time axis: 0 to 5 s in steps of 1 s.
                                         "key T A-b Enter A-t Enter\n"
                                         "type 5\n"
                                         "key Enter Down Down Enter\n"
                                         "type 1\n"
                                         "key Enter F1\n"
                                         "key A A A\n" +
                                             ChangeCurve(0, "N_MOTOR") + ChangeCurve(1, "SPEED") +
                                             ChangeCurve(2, "THROTTLE") + ChangeCurve(3, "U_BAT") +
                                             "key O\n"
                                             "key M\n"
                                             "png first.png\n"
                                             "key Right Right Right\n"
                                             "png moved.png\n"
                                             "key Esc S B\n"
                                             "type RUN\n"
                                             "key Enter S A\n"
                                             "type RUN\n"
                                             "key Enter\n"
                                             "png saved.png\n"
                                             // Another picture: a pane fewer, the time in ms.
                                             "key D Enter T A-q Enter F1\n"
                                             "png changed.png\n"
                                             "key S L\n"
                                             "type RUN\n"
                                             "key Enter\n"
                                             "png loaded.png\n"
                                             "key Esc\n"
                                             "wait 1s\n" +
                                             testing::QuitFromMainMenuLines();
  const std::string cmd = "cd '" + dir.path().string() + "' && '" + DURNAX_BINARY +
                          "' --headless --script s.txt --virtual-time --sim DEFAULT"
                          " </dev/null >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir.path() / "err.txt");

  // The trace file: whole pages of the recording, four channels every 0.1 s.
  const std::string trace = ReadFile(dir.path() / "RUN.TRC");
  ASSERT_FALSE(trace.empty());
  ASSERT_EQ(trace.size() % 8192, 0u);
  std::vector<TraceRecord> records;
  for (std::size_t at = 0; at < trace.size(); at += TraceRecord::kBytes) {
    const TraceRecord r =
        DecodeTraceRecord(reinterpret_cast<const std::uint8_t*>(trace.data()) + at);
    if (r.variable != 0) records.push_back(r);
  }
  ASSERT_GT(records.size(), 100u);
  const std::uint32_t start = records.front().time;

  // Opened, the diagram showed the four channels in one pane, each curve in its colour.
  {
    const RgbImage opened = testing::DecodeOwnPng(Bytes(ReadFile(dir.path() / "start.png")));
    ASSERT_EQ(opened.height, 480);
    const auto palette = VgaPlanes::DefaultPalette();
    for (const std::uint8_t curve :
         {colour::kLightGreen, colour::kLightCyan, colour::kLightRed, colour::kLightMagenta}) {
      int lit = 0;
      for (int y = 40; y < 459; ++y)
        for (int x = 60; x < 640; ++x) {
          const std::uint8_t* px = opened.at(x, y);
          lit += px[0] == Dac6To8(palette[curve].r) && px[1] == Dac6To8(palette[curve].g) &&
                 px[2] == Dac6To8(palette[curve].b);
        }
      EXPECT_GT(lit, 100) << "colour " << int{curve};
    }
  }

  // The scale file: four panes, one curve each, on the time axis set with "Time".
  const std::string scale = ReadFile(dir.path() / "RUN.TIM");
  ASSERT_EQ(scale.size(), 17u + 5 * kPaneRecordBytes);
  const auto* tim = reinterpret_cast<const std::uint8_t*>(scale.data());
  EXPECT_EQ(GetU16(tim + 17 + 48), 4) << "pane count";
  const int curves[] = {2, 1, 4, 12};
  for (int i = 1; i <= 4; ++i) {
    const DiagramPane p = DecodePane(tim + 17 + i * kPaneRecordBytes);
    EXPECT_EQ(p.curves[1], curves[i - 1]) << i;
    EXPECT_EQ(p.timeEnd, 50000) << i;
    EXPECT_EQ(p.timeUnit, 1) << i;
  }

  // "Opt_y" fitted the value axis of N_MOTOR (raw values are 1/min) to what was recorded.
  std::int16_t low = 32767, high = -32768;
  for (const TraceRecord& r : records)
    if (r.variable == 2) low = std::min(low, r.value), high = std::max(high, r.value);
  const DiagramPane motor = DecodePane(tim + 17 + kPaneRecordBytes);
  EXPECT_LE(motor.yMin, Real6(low));
  EXPECT_GE(motor.yMax, Real6(high));
  EXPECT_LT(motor.yMax - motor.yMin, Real6(2 * (high - low)));

  // Each pane shows its curve, in curve 1's light green, beyond the short line of its legend.
  const RgbImage shown = testing::DecodeOwnPng(Bytes(ReadFile(dir.path() / "saved.png")));
  ASSERT_EQ(shown.height, 480);
  const VgaPlanes::Rgb green = VgaPlanes::DefaultPalette()[colour::kLightGreen];
  for (int i = 1; i <= 4; ++i) {
    const DiagramPane p = DecodePane(tim + 17 + i * kPaneRecordBytes);
    int lit = 0;
    for (int y = p.top + 16; y < p.bottom; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::uint8_t* px = shown.at(x, y);
        lit += px[0] == Dac6To8(green.r) && px[1] == Dac6To8(green.g) && px[2] == Dac6To8(green.b);
      }
    EXPECT_GT(lit, 100) << "pane " << i;
  }

  // The text export: one file per pane, headed by its curve.
  const char* heads[] = {"N_MOTOR [1/min]", "SPEED [km/h]", "THROTTLE [%]", "U_BAT [V]"};
  for (int j = 1; j <= 4; ++j) {
    const std::string dia = ReadFile(dir.path() / ("RUN_" + std::to_string(j) + ".DIA"));
    EXPECT_EQ(dia.substr(0, dia.find("\r\n")), std::string("Time [s]\t") + heads[j - 1]) << j;
  }

  // The measuring cursor on N_MOTOR: its read-out is the value recorded at its time.
  for (const char* picture : {"first.png", "moved.png"}) {
    SCOPED_TRACE(picture);
    const RgbImage image = testing::DecodeOwnPng(Bytes(ReadFile(dir.path() / picture)));
    ASSERT_EQ(image.width, 640);
    EXPECT_EQ(PictureCells(image, 67, 2, 7), "N_MOTOR");
    const std::string value = Trimmed(PictureCells(image, 64, 3, 10));
    const std::string time = Trimmed(PictureCells(image, 64, 4, 10));
    const double seconds = std::stod(time);
    const auto at = start + static_cast<std::uint32_t>(seconds * 10000 + 0.5);
    const TraceRecord* found = nullptr;
    for (const TraceRecord& r : records)
      if (r.variable == 2 && r.time == at) found = &r;
    ASSERT_NE(found, nullptr) << "no N_MOTOR record at " << time;
    EXPECT_EQ(value, std::to_string(found->value) + ".00");
  }
  EXPECT_NE(ReadFile(dir.path() / "first.png"), ReadFile(dir.path() / "moved.png"));

  // Loaded again, the trace and its scale file give the picture that was saved.
  const std::string saved = ReadFile(dir.path() / "saved.png");
  EXPECT_NE(ReadFile(dir.path() / "changed.png"), saved);
  EXPECT_EQ(ReadFile(dir.path() / "loaded.png"), saved);
}

}  // namespace
}  // namespace durnax

#include "views/load_rows.h"

#include "platform/pc/pc_colours.h"
#include "platform/real6/number_format.h"

namespace durnax {
namespace load_screen {

const std::array<std::string, kRows> kRowNames = {"feed forward", "current contr(SVM)",
                                                  "speed (edge)", "speed (timer)",
                                                  "CSW 1ms",      "VCSW 1ms",
                                                  "CSW 10ms",     "VCSW 10ms",
                                                  "CSW 100ms",    "VCSW 100ms",
                                                  "DURNAX",       "res_1",
                                                  "res_2",        "res_3",
                                                  "res_4",        "\xE4 Interrupts"};

}  // namespace load_screen

namespace {

// What a bar gives back goes to the screen's background, dark grey: the picture has no black
// of its own that an erased band should show.
constexpr std::uint8_t kErased = colour::kDarkGrey;
constexpr std::uint8_t kCyan = colour::kCyan;
constexpr std::uint8_t kLightCyan = colour::kLightCyan;
constexpr int kNumberLeft = 639 - 40;
constexpr int kNumberRight = 639 - 2;

}  // namespace

Real6 LoadPercent(std::uint16_t count) {
  return Real6(count) / Real6(load_screen::kCountsPerPercent);
}

LoadRowPaint UpdateLoadRowPaint(int i, const Real6& actual, const Real6& maximum,
                                LoadRowShown& shown) {
  using load_screen::kPixelsPerPercent;
  const int c = load_screen::RowCentre(i);
  const int a = RoundToLong(actual * kPixelsPerPercent);
  const int m = RoundToLong(maximum * kPixelsPerPercent);
  const int t = RoundToLong(maximum * 10);
  const int pa = shown.actualLength;
  const int pm = shown.maximumLength;
  LoadRowPaint paint;
  auto& bars = paint.bars;

  // The actual bar lies in front of the maximum bar: where it falls back, the maximum bar
  // behind it shows again.
  int maximumFrom = a + 161;
  if (a < pa) {
    bars.push_back({a + 161, c - 9, pa + 160, c - 7, kErased});
    bars.push_back({a + 161, c - 6, pa + 160, c + 5, kLightCyan});
    maximumFrom = a + 162;
  } else if (a > pa) {
    bars.push_back({pa + 160, c - 9, a + 160, c + 5, kCyan});
  }
  if (m < pm) {
    bars.push_back({m + 161, c - 6, pm + 161, c + 9, kErased});
  } else if (m > pm) {
    bars.push_back({maximumFrom, c - 6, m + 160, c + 9, kLightCyan});
    bars.push_back({160, c + 6, m + 160, c + 9, kLightCyan});
  }
  if (t != shown.maximumTenths) {
    paint.numberChanged = true;
    paint.number = RealText(maximum, 4, 1);
  }
  shown = {a, m, t};
  return paint;
}

}  // namespace durnax

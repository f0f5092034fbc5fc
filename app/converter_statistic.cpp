/*
 * Shows the converter's operating statistic in a window and formats its seven counters as text,
 * both for the screen and for StatisticLines. Counter 0 is the energy counter and counter 1 the
 * operating time. Counters 2 to 6 are times shown with their share of counter 1, and all times are
 * in tenths of a second. ConverterStatistic reads and redraws until a key comes; after a yes, F1
 * sends the clear command, and Esc leaves.
 */
#include "app/converter_statistic.h"

#include <array>
#include <string_view>

#include "app/durnax.h"
#include "link/converter_queries.h"
#include "link/transactions.h"
#include "link/uart_driver.h"
#include "platform/real6/number_format.h"
#include "protocol/commands.h"
#include "ui/conversions.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::array<std::string_view, 7> kRowTexts = {
    "W_Bat ",           "Operation time",   "t (I = 0)",        "t ( 0<I<100 A)",
    "t ( 100<I<200 A)", "t ( 200<I<300 A)", "t ( 300<I<400 A)",
};
// Screen layout: the six time rows take rows 4 to 9, and the energy row stays below them at row
// 11.
constexpr int kTimeColumn = 25;
constexpr int kShareColumn = 50;
constexpr int kEnergyRow = 11;
// Tenths of a second: 36000 make an hour and 600 make a minute.
constexpr std::int32_t kTenthsPerHour = 36000;
constexpr std::int32_t kTenthsPerMinute = 600;
// Counts per kWh, applied after the counter is halved.
constexpr double kCountsPerKwh = 3840.0;

void StatisticWindow(Durnax& d) {
  d.screen.window(7, 4, 70, 22);
}

void ShowCounters(Durnax& d) {
  const auto& c = d.config.statisticCounters;
  // Index 0, the energy, is written last on its own row. Index 1, the operating time, gets no
  // share, since it would always show 100%.
  for (int i = 1; i <= 6; ++i) {
    WriteAt(d, 2, i + 3, std::string(kRowTexts[i]) + " : ");
    WriteAt(d, kTimeColumn, i + 3, StatisticTimeText(c[i]));
    if (i >= 2) {
      d.screen.gotoXY(kShareColumn, i + 3);
      d.screen.write(StatisticShareText(c[i], c[1]));
    }
    d.screen.writeLine();
  }
  WriteAt(d, 2, kEnergyRow, std::string(kRowTexts[0]) + " : ");
  WriteAt(d, kTimeColumn, kEnergyRow, StatisticEnergyText(c[0]));
  d.screen.writeLine();
}

}  // namespace

std::string StatisticTimeText(std::int32_t tenths) {
  // Example: 45615 tenths give 1 hour and a rest of 9615, which is 16 minutes and 15 tenths. The
  // 15 tenths show as 1 second, because the tenth is dropped, not rounded.
  const std::int32_t hours = tenths / kTenthsPerHour;
  const std::int32_t rest = tenths % kTenthsPerHour;
  return IntText(hours, 4) + ":" + IntText(rest / kTenthsPerMinute, 2) + ":" +
         IntText(rest % kTenthsPerMinute / 10, 2);
}

std::string StatisticShareText(std::int32_t time, std::int32_t operatingTime) {
  // An operating time of 0 or less gives 100% instead of a division by zero.
  const double share =
      operatingTime > 0 ? static_cast<double>(time) / operatingTime * 100.0 : 100.0;
  return RealText(share, 5, 1) + "%";
}

std::string StatisticEnergyText(std::int32_t counter) {
  // The halving is an integer division done before the conversion to kWh, so 7680 and 7681 both
  // show 1.000 kWh.
  return RealText((counter / 2) / kCountsPerKwh, 10, 3) + " kWh";
}

std::vector<std::pair<std::string, std::string>> StatisticLines(
    const std::array<std::int32_t, 7>& c) {
  std::vector<std::pair<std::string, std::string>> lines;
  // Here the energy comes first, unlike on the screen, which writes it below the times.
  lines.emplace_back(Trim(std::string(kRowTexts[0])), Trim(StatisticEnergyText(c[0])));
  for (int i = 1; i <= 6; ++i) {
    std::string value = Trim(StatisticTimeText(c[i]));
    if (i >= 2) value += " (" + Trim(StatisticShareText(c[i], c[1])) + ")";
    lines.emplace_back(std::string(kRowTexts[i]), value);
  }
  return lines;
}

void ConverterStatistic(Durnax& d) {
  if (TestCommunication(d)) return;
  OpenWindow(d, 5, 3, 74, 23, colour::kBlack, colour::kLightGrey, true, "Converter Statistic",
             "~F1~-Reset Statistic", kSingleFrame);
  StatisticWindow(d);
  d.screen.textColor(colour::kBlack);
  d.screen.textBackground(colour::kLightGrey);
  WriteAt(d, 24, 2, "hours:min:sec");
  for (;;) {
    d.screen.textColor(colour::kBlack);
    d.screen.textBackground(colour::kLightGrey);
    // Each pass reads the counters over the link and redraws them, until a key is waiting.
    do {
      ReadStatistic(d);
      ShowCounters(d);
    } while (!d.screen.keyPressed());
    const std::uint8_t k = ReadKeyCode(d);
    if (k == key::kEsc) break;
    if (k == key::kF1) {
      // The question is asked on the full screen, and the statistic window is set again
      // afterwards, whatever the answer.
      d.screen.fullWindow();
      if (AskYesNo(d, "Clear all statistic data?  <Y>es <N>o")) {
        SetCommand(d, command::kStatistics, {command::kClearStatistic});
        UartSend(d, false);
      }
      StatisticWindow(d);
    }
  }
  d.screen.fullWindow();
  CloseWindow(d);
}

}  // namespace durnax

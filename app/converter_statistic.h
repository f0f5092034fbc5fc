#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace durnax {

struct Durnax;

// "Statistic": the converter's operating statistic, read again and again until a key
// comes; F1 resets it after a question, Esc leaves. Not opened when the converter does not
// answer.
void ConverterStatistic(Durnax& d);

// The shown forms of the counters: a time in 0.1 s as hours, minutes and seconds
// ("   1: 0: 0"), a time's share of the operating time ("100.0%"; 100 % while the
// operating time is 0), and the energy counter in kWh ("     1.000 kWh").
std::string StatisticTimeText(std::int32_t tenths);
std::string StatisticShareText(std::int32_t time, std::int32_t operatingTime);
std::string StatisticEnergyText(std::int32_t counter);
// The counters as the screen lists them, one label and value text a line (blanks trimmed):
// the energy, the operating time, then each time with its share of the operating time.
std::vector<std::pair<std::string, std::string>> StatisticLines(
    const std::array<std::int32_t, 7>& counters);

}  // namespace durnax

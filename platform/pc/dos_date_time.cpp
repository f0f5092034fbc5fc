/*
 * Reads the host's local date and time as DOS fields, and moves such a value forward by elapsed
 * microseconds with std::chrono calendar types.
 */
#include "platform/pc/dos_date_time.h"

#include <chrono>
#include <ctime>

namespace durnax {

DosDateTime HostDateTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm_year counts from 1900 and tm_mon from 0. Nanoseconds divided by 10,000,000 give hundredths,
  // e.g. 456,000,000 ns gives 45.
  return DosDateTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>(now.tv_nsec / 10'000'000)};
}

DosDateTime DateTimeAfter(const DosDateTime& start, Micros elapsed) {
  using namespace std::chrono;
  const year_month_day startDay{year{start.year}, month{static_cast<unsigned>(start.month)},
                                day{static_cast<unsigned>(start.day)}};
  // The elapsed time is added to the time of day, so the sum may exceed a day: 23:00 plus 2 h
  // gives 25 h.
  const microseconds sinceMidnight = hours{start.hour} + minutes{start.minute} +
                                     seconds{start.second} + milliseconds{start.hundredths * 10} +
                                     microseconds{elapsed};
  // Here 25 h gives 1 whole day. Adding it through sys_days carries the date into the next month
  // or year.
  const days wholeDays = floor<days>(sinceMidnight);
  const year_month_day date{sys_days{startDay} + wholeDays};
  // The remaining 1 h splits into hours, minutes and seconds. Its microsecond subseconds divided
  // by 10,000 give hundredths.
  const hh_mm_ss<microseconds> time{sinceMidnight - wholeDays};
  return DosDateTime{static_cast<int>(date.year()),
                     static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())),
                     static_cast<int>(time.hours().count()),
                     static_cast<int>(time.minutes().count()),
                     static_cast<int>(time.seconds().count()),
                     static_cast<int>(time.subseconds().count() / 10'000)};
}

}  // namespace durnax

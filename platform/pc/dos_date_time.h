#pragma once
#include "platform/pc/clock.h"

namespace durnax {

// The date and time as DOS reports them: the local calendar date and the time of day.
struct DosDateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// The host's local date and time now.
DosDateTime HostDateTime();
// `start` moved on by `elapsed` (not negative), across days, months and years.
DosDateTime DateTimeAfter(const DosDateTime& start, Micros elapsed);

}  // namespace durnax

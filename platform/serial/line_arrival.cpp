/*
 * Spaces the characters of each read one character time apart, and keeps the last read and arrival
 * so that the next read continues from them.
 */
#include "platform/serial/line_arrival.h"

#include <algorithm>

namespace durnax {

void LineArrivalClock::stamp(Micros now, std::vector<LineChar>& chars, std::size_t first) {
  const std::size_t count = chars.size() > first ? chars.size() - first : 0;
  if (count > 0) {
    // Three characters read at 1000 with a character time of 100 start at 800, then 900 and 1000.
    Micros t = now - static_cast<Micros>(count - 1) * characterTime_;
    if (started_) t = std::max({t, lastRead_ + 1, lastArrival_ + characterTime_});
    const Micros latest = now + kBacklogCharacters * characterTime_;
    for (std::size_t i = first; i < chars.size(); ++i) {
      chars[i].time = std::min(t, latest);
      t += characterTime_;
    }
    lastArrival_ = chars.back().time;
  }
  lastRead_ = now;
  started_ = true;
}

}  // namespace durnax

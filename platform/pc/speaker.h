#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/pc/clock.h"

namespace durnax {

// The PC speaker: a square wave at a programmed frequency, or silence. Every change is kept
// in a log so that tests can hear what the program played.
class Speaker {
 public:
  struct Change {
    Micros time;
    unsigned hz;  // 0 = silence
  };

  void sound(Micros time, unsigned hz);
  void noSound(Micros time) { sound(time, 0); }
  unsigned frequency() const { return hz_; }
  const std::vector<Change>& log() const { return log_; }
  void clearLog() { log_.clear(); }

  // Told about every change (the frontend plays it).
  std::function<void(unsigned hz)> onChange;

 private:
  unsigned hz_ = 0;
  std::vector<Change> log_;
};

}  // namespace durnax

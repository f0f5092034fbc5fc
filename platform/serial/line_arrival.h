#pragma once
#include <cstddef>
#include <vector>

#include "platform/pc/serial_backend.h"

namespace durnax {

// Arrival times for the characters of a host line. The host hands over in one read whatever
// it buffered since the previous read, and a peer may write a whole frame at once; a real
// line delivers one character per character time. So the characters of a read are placed
// back from the moment of the read at the line's character time, never before the previous
// read and never closer than a character time to the character before; those that do not
// fit arrive after the read, at the line's rate, as they would from a real line.
class LineArrivalClock {
 public:
  // The longest a character may wait behind the ones before it, in character times: more
  // than the longest reply, so that a peer writing a reply at once is still paced, while a
  // peer that sends faster than its line for ever does not fall behind without end.
  static constexpr Micros kBacklogCharacters = 8192;

  void setCharacterTime(Micros characterTime) { characterTime_ = characterTime; }
  Micros characterTime() const { return characterTime_; }

  // Gives chars[first..] their arrival times; they were read at `now`. A read that found
  // nothing also counts: nothing had arrived by then.
  void stamp(Micros now, std::vector<LineChar>& chars, std::size_t first);

 private:
  Micros characterTime_ = CharacterTime(LineSettings{});
  Micros lastRead_ = -1;
  Micros lastArrival_ = -1;
  bool started_ = false;
};

}  // namespace durnax

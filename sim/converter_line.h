#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/pc/clock.h"
#include "sim/command_decoder.h"
#include "sim/converter.h"

namespace durnax::sim {

// A character with the moment its stop bit ends at the receiving end.
struct TimedChar {
  Micros time = 0;
  WireChar c;
};

// The converter's side of the line in time: it streams frames back to back, one character
// every 11 bit times at the converter's baud rate, puts the replies to received commands
// between frames, and injects the faults of its options (stray characters, framing errors,
// a silence after which the software version may have changed). Time comes from the caller:
// the machine's clock in-process, the host clock in convsim.
class ConverterLine {
 public:
  ConverterLine(ConverterDescription description, const SimOptions& options, Micros start);

  Converter& converter() { return converter_; }
  Micros characterTime() const { return charTime_; }

  // Characters whose stop bit has ended by `now`, in order.
  void produceUntil(Micros now, std::vector<TimedChar>& out);
  // The same, and the rest of the frame the last of them belongs to: what a peer that
  // writes whole frames at once has written by `now`.
  void produceWholeFrames(Micros now, std::vector<TimedChar>& out);
  // Arrival time of the next character; kNoCharacter while the line stays idle.
  Micros nextArrival();
  // A byte from the PC whose stop bit ended at `time`. Times never go backwards.
  void receive(std::uint8_t byte, Micros time);

  // Faults on demand: the line goes silent from `from` for `duration` (commands received
  // meanwhile are lost); afterwards the converter reports `newVersion` when it is not empty.
  void silence(Micros from, Micros duration, const std::string& newVersion = {});

  static constexpr Micros kNoCharacter = 0x7FFFFFFFFFFFFFFFLL;
  // The converter's reaction time between the end of a command and its reply.
  static constexpr Micros kReplyDelay = Millis(2);

 private:
  struct PendingReply {
    Micros ready = 0;
    WireFrame frame;
  };
  bool generateOne();
  bool silentAt(Micros t) const { return t >= silenceFrom_ && t < silenceUntil_; }
  void leaveSilenceIfOver(Micros t);

  Converter converter_;
  Micros charTime_;
  CommandDecoder decoder_;
  std::deque<TimedChar> ahead_;
  WireFrame frame_;
  std::size_t framePos_ = 0;
  std::deque<PendingReply> replies_;
  Micros lineFree_;
  Micros silenceFrom_ = kNoCharacter;
  Micros silenceUntil_ = kNoCharacter;
  std::string versionAfterSilence_;
};

}  // namespace durnax::sim

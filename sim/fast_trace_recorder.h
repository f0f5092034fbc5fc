#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/pc/clock.h"

namespace durnax::sim {

// The converter's own trace recorder: up to ten variables sampled every `sampleTime` ms into
// a buffer of `bufferLength` samples, with a rising or falling edge of the first channel
// through the level as the trigger and a share of the buffer kept from before it; in manual
// mode it records until it is stopped. Settings are numbered as on the link (1..7).
class FastTraceRecorder {
 public:
  enum RunState : std::uint8_t { kRunning = 0, kStopped = 1, kTriggered = 2 };
  // The raw value of a variable at a time (microseconds since the converter started).
  using Sampler = std::function<std::uint16_t(int variable, Micros time)>;

  explicit FastTraceRecorder(Sampler sampler) : sampler_(std::move(sampler)) {}

  // Reply bytes 1.. of setting n (1..7); empty for another n.
  std::vector<std::uint8_t> readSetting(int n) const;
  // Setting n from the two bytes of 0x1B 0xEA n low high. Setting 2 takes the channel in
  // `low` and its variable in `high`. Setting 7 (the buffer length) is fixed.
  void writeSetting(int n, std::uint8_t low, std::uint8_t high);

  void start(Micros now);
  void stop(Micros now);
  RunState runState(Micros now) const;

  // Takes the recording for reading (0x1B 0xE9 0x0A).
  void prepareRead(Micros now);
  // The next block of recorded values (two bytes each, low byte first); `last` is set when
  // nothing remains after it.
  std::vector<std::uint8_t> nextBlock(bool& last);

  static constexpr std::uint16_t kBufferLength = 1000;
  static constexpr std::size_t kValuesPerBlock = 120;

 private:
  Micros sampleStep() const { return Millis(sampleTime_ == 0 ? 1 : sampleTime_); }
  Micros findTrigger(Micros from) const;
  Micros endOfRecording() const;

  Sampler sampler_;
  std::uint8_t channelCount_ = 2;
  std::array<std::uint8_t, 10> channels_{1, 2};
  std::uint16_t sampleTime_ = 1;
  std::uint8_t mode_ = 0;
  std::uint16_t level_ = 0;
  std::uint16_t postSamples_ = 700;

  bool started_ = false;
  Micros startTime_ = 0;
  Micros stopTime_ = 0;  // manual stop; 0 while none
  Micros triggerTime_ = 0;
  bool triggerFound_ = false;

  std::vector<std::uint16_t> recording_;
  std::size_t readPos_ = 0;
};

}  // namespace durnax::sim

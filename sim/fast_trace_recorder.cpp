/*
 * Emulates the converter's trace recorder without collecting samples as time passes, because the
 * sampler returns any variable as a function of time. start only works out when the trigger will
 * fall, and prepareRead later samples the window that ends at the manual stop, at the trigger plus
 * the post samples, or now. Settings travel as little-endian byte pairs. A read calls prepareRead
 * and then nextBlock until last is set.
 */
#include "sim/fast_trace_recorder.h"

#include <algorithm>

namespace durnax::sim {

std::vector<std::uint8_t> FastTraceRecorder::readSetting(int n) const {
  auto word = [](std::uint16_t v) {
    // Low byte first.
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v),
                                     static_cast<std::uint8_t>(v >> 8)};
  };
  switch (n) {
    case 1:
      return {channelCount_};
    case 2:
      // Only the active channels are returned, not all ten slots.
      return {channels_.begin(), channels_.begin() + channelCount_};
    case 3:
      return word(sampleTime_);
    case 4:
      return {mode_};
    case 5:
      return word(level_);
    case 6:
      return word(postSamples_);
    case 7:
      return word(kBufferLength);
    default:
      return {};
  }
}

void FastTraceRecorder::writeSetting(int n, std::uint8_t low, std::uint8_t high) {
  const std::uint16_t v = static_cast<std::uint16_t>(low | (high << 8));
  switch (n) {
    case 1:
      // Capped at the ten slots of channels_, so the loops over channelCount_ stay in bounds.
      channelCount_ = static_cast<std::uint8_t>(std::min<unsigned>(v, 10));
      break;
    case 2:
      // A channel index beyond the array is ignored.
      if (low < channels_.size()) channels_[low] = high;
      break;
    case 3:
      // A zero sample time is stored as 1 ms.
      sampleTime_ = v == 0 ? 1 : v;
      break;
    case 4:
      mode_ = low;
      break;
    case 5:
      level_ = v;
      break;
    case 6:
      // Capped at the buffer length, so the pre-trigger share kBufferLength - postSamples_ never
      // goes negative.
      postSamples_ = std::min<std::uint16_t>(v, kBufferLength);
      break;
    default:
      break;
  }
}

Micros FastTraceRecorder::findTrigger(Micros from) const {
  // The mode byte's upper bits: 0 rising, 1 falling through the level, 2 manual (the
  // recorder runs until it is stopped).
  const int kind = (mode_ >> 1) % 3;
  // -1 means no trigger: manual mode, or no channel to watch.
  if (kind == 2 || channelCount_ == 0) return -1;
  const bool isUnsigned = mode_ & 1;
  auto value = [&](Micros t) -> long {
    const std::uint16_t raw = sampler_(channels_[0], t);
    // In signed mode the raw value is read as int16_t, so 0xFFFF is -1 rather than 65535; the
    // level is read the same way.
    return isUnsigned ? static_cast<long>(raw) : static_cast<long>(static_cast<std::int16_t>(raw));
  };
  const long level =
      isUnsigned ? static_cast<long>(level_) : static_cast<long>(static_cast<std::int16_t>(level_));
  // Look through two drive cycles at most, sample by sample; a level never crossed leaves
  // the recorder armed.
  const Micros step = sampleStep();
  long previous = value(from);
  // 80 s covers two 40-second drive cycles.
  for (Micros t = from + step; t < from + 80 * kMicrosPerSecond; t += step) {
    const long v = value(t);
    if ((kind == 0 && previous < level && v >= level) ||
        (kind == 1 && previous > level && v <= level))
      return t;
    previous = v;
  }
  return -1;
}

void FastTraceRecorder::start(Micros now) {
  started_ = true;
  startTime_ = now;
  stopTime_ = 0;
  // The search starts only once the pre-trigger part of the buffer can be full; with 700 post
  // samples at 1 ms it starts 300 ms after now.
  const Micros preFilled = now + (kBufferLength - postSamples_) * sampleStep();
  triggerTime_ = findTrigger(preFilled);
  triggerFound_ = triggerTime_ >= 0;
}

void FastTraceRecorder::stop(Micros now) {
  // Only the first stop counts, and a stop after the recording has ended on its own changes
  // nothing.
  if (started_ && stopTime_ == 0 && runState(now) != kStopped) stopTime_ = now;
}

Micros FastTraceRecorder::endOfRecording() const {
  Micros end = triggerFound_ ? triggerTime_ + postSamples_ * sampleStep() : -1;
  // The earlier of the trigger-based end and the manual stop wins; -1 means the recording is still
  // open-ended.
  if (stopTime_ != 0 && (end < 0 || stopTime_ < end)) end = stopTime_;
  return end;
}

FastTraceRecorder::RunState FastTraceRecorder::runState(Micros now) const {
  if (!started_) return kStopped;
  const Micros end = endOfRecording();
  if (end >= 0 && now >= end) return kStopped;
  if (triggerFound_ && now >= triggerTime_) return kTriggered;
  return kRunning;
}

void FastTraceRecorder::prepareRead(Micros now) {
  recording_.clear();
  readPos_ = 0;
  if (!started_) return;
  Micros end = endOfRecording();
  // A recording that has not ended yet is read up to now.
  if (end < 0 || end > now) end = now;
  const Micros step = sampleStep();
  const Micros span = std::max<Micros>(0, end - startTime_);
  // 250 ms after start at 1 ms this gives 250 samples; longer spans are capped at 1000, keeping
  // the newest.
  const std::size_t samples = std::min<std::size_t>(kBufferLength, span / step);
  const Micros first = end - static_cast<Micros>(samples) * step;
  for (std::size_t s = 0; s < samples; ++s)
    for (int c = 0; c < channelCount_; ++c)
      recording_.push_back(sampler_(channels_[c], first + static_cast<Micros>(s) * step));
}

std::vector<std::uint8_t> FastTraceRecorder::nextBlock(bool& last) {
  std::vector<std::uint8_t> out;
  // At most 120 values (240 bytes) per block; once everything is read, n is 0, the block is empty
  // and last is true.
  const std::size_t n = std::min(kValuesPerBlock, recording_.size() - readPos_);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(static_cast<std::uint8_t>(recording_[readPos_ + i]));
    out.push_back(static_cast<std::uint8_t>(recording_[readPos_ + i] >> 8));
  }
  readPos_ += n;
  last = readPos_ >= recording_.size();
  return out;
}

}  // namespace durnax::sim

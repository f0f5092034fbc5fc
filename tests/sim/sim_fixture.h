#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "sim/converter_line.h"

namespace durnax::sim::testing {

inline const ConverterDescription& ShippedDescription() {
  static const ConverterDescription d = [] {
    ConverterDescription out;
    std::string error;
    EXPECT_TRUE(LoadConverterDescription(DefaultDescriptionDirectory(), out, error)) << error;
    return out;
  }();
  return d;
}

// A frame as the PC's receive side sees it: the header and the data bytes that follow.
struct Frame {
  std::uint8_t header = 0;
  std::vector<std::uint8_t> data;
  Micros end = 0;  // arrival of its last character
};

inline std::vector<Frame> SplitFrames(const std::vector<TimedChar>& chars) {
  std::vector<Frame> frames;
  for (const TimedChar& t : chars) {
    if (!t.c.ninthBit) {
      frames.push_back({t.c.byte, {}, t.time});
    } else if (!frames.empty()) {
      frames.back().data.push_back(t.c.byte);
      frames.back().end = t.time;
    }
  }
  return frames;
}

// Sends a command as the PC does (one byte every 15 ms) and returns the frames that
// arrived up to `wait` after its last byte.
inline std::vector<Frame> Exchange(ConverterLine& line, Micros& now,
                                   const std::vector<std::uint8_t>& command,
                                   Micros wait = Millis(300)) {
  std::vector<TimedChar> chars;
  for (std::uint8_t b : command) {
    line.produceUntil(now, chars);
    line.receive(b, now + line.characterTime());
    now += Millis(15);
  }
  chars.clear();
  now += wait;
  line.produceUntil(now, chars);
  return SplitFrames(chars);
}

// The first frame with this header, or null.
inline const Frame* FindFrame(const std::vector<Frame>& frames, std::uint8_t header) {
  for (const Frame& f : frames)
    if (f.header == header) return &f;
  return nullptr;
}

inline bool ChecksumOk(const std::vector<std::uint8_t>& bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return !bytes.empty() && sum == 0;
}

}  // namespace durnax::sim::testing

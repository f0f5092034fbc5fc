#pragma once
#include <array>
#include <cstdint>

#include "protocol/frame_headers.h"

namespace durnax {

// The settings of one kind of trace: which variables are recorded, which of them triggers
// and how, how much is recorded after the trigger, and the sample time. Both kinds use the
// same 128 bytes, 32 signed 32-bit slots, slot k at byte 4k; the slots this system does not
// use are kept as they were read, so a set file comes back as it went out.
struct TraceSet {
  static constexpr int kBytes = 128;
  static constexpr int kChannels = 10;
  // A channel names a variable the converter can send.
  static constexpr int kLastVariable = header::kLastVariable;

  std::array<std::int32_t, kChannels> channels{};     // slots 0..9; channel 1 is the trigger
  std::array<std::int32_t, 10> spareAfterChannels{};  // slots 10..19
  std::int32_t triggerLevel = 0;  // raw value of the trigger variable, sign-extended
  // Slow trace: seconds recorded after the trigger; fast trace: percent before it.
  std::int32_t triggerAmount = 0;
  std::int32_t sampleTime = 0;   // slow trace: 100 ms steps; fast trace: milliseconds
  std::int32_t triggerMode = 0;  // TriggerMode
  std::array<std::int32_t, 3> spareAfterMode{};  // slots 24..26
  std::int32_t channelCount = 0;                 // channels in use: slots 0..count-1
  std::int32_t postTriggerSamples = 0;           // fast trace: samples after the trigger
  std::int32_t converterTraceLength = 0;         // fast trace: the converter's buffer
  std::array<std::int32_t, 2> spareAtEnd{};      // slots 30..31

  bool operator==(const TraceSet&) const = default;
};

enum TriggerMode : std::int32_t {
  kPositiveEdge = 0,
  kNegativeEdge = 1,
  kManualTrigger = 2,
};

// Channel 1 the variable 1, 50 after the trigger, sample time 1, positive edge at level 0,
// no channels counted.
TraceSet DefaultTraceSet();

std::array<std::uint8_t, TraceSet::kBytes> EncodeTraceSet(const TraceSet& set);
TraceSet DecodeTraceSet(const std::uint8_t* bytes);

// A set read from a file made usable: a channel outside 0..223 is no channel, a trigger mode
// above manual is a positive edge, a sample time of 0 is 1. channelCount stays as read.
void RepairTraceSet(TraceSet& set);

}  // namespace durnax

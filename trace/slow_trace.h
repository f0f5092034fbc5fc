#pragma once
#include <array>
#include <cstdint>

#include "platform/real6/real6.h"
#include "trace/trace_set.h"

namespace durnax {

struct TraceContext;

enum SlowTraceRun : std::uint8_t {
  kSlowRunning = 0,  // recording, waiting for the trigger
  kSlowStopped = 1,
  kSlowTriggered = 2,  // recording the part after the trigger
};

// What the PC's sampling took over from the slow trace set, and where it stands. It lives
// for the whole run: a trace started on its screen goes on while the user works elsewhere.
struct SlowTraceState {
  std::uint8_t slowTraceState = kSlowStopped;
  std::array<std::uint8_t, TraceSet::kChannels> slowChannels{};
  std::uint8_t slowChannelCount = 0;
  std::uint8_t slowTriggerMode = 0;
  Real6 slowTriggerLevel;  // physical value of channel 1's variable
  // The sample period in 100 ms steps, at least 1; the PC timer counts the steps.
  std::uint16_t SlowSamplePeriod = 1;
  std::int32_t slowPostSamplesLeft = 0;
};

// Copies what the sampling needs from `set`; the trigger level becomes a physical value of
// channel 1's variable and the seconds after the trigger a number of samples. A set without
// channels changes only the mode and the (zero) count.
void TakeOverSlowTraceSet(TraceContext& d, const TraceSet& set);

// F1 of the slow trace screen: a stopped trace starts (the display capture ends, since it
// shares the ring, and the store is cleared); a running or triggered one stops. Either way
// `screenSet` is saved to "DURNAX.TSS". Without a trace store the trace does not start and
// the user is told so once.
void ToggleSlowTrace(TraceContext& d, const TraceSet& screenSet);

// One sample, from the PC timer every SlowSamplePeriod steps of 100 ms: one record per
// channel with its last received value and the trace clock, then the trigger test or the
// count after the trigger. The display capture switched on stops the trace.
void SlowTraceSample(TraceContext& d);

}  // namespace durnax

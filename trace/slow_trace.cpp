#include "trace/slow_trace.h"

#include <algorithm>

#include "config/physical_values.h"
#include "link/receive_interrupt.h"
#include "trace/trace_context.h"
#include "trace/trace_files.h"
#include "trace/trace_ring.h"
#include "ui/message_box.h"

namespace durnax {

void TakeOverSlowTraceSet(TraceContext& d, const TraceSet& set) {
  SlowTraceState& s = d.trace.slow;
  s.slowTriggerMode = static_cast<std::uint8_t>(set.triggerMode);
  // A count from a damaged set file may exceed the ten channels there are, and an empty slot
  // inside the count would write records of variable 0, which read as the end of a page's
  // data: only the channels that name a variable are sampled.
  const int counted = std::clamp<std::int32_t>(set.channelCount, 0, TraceSet::kChannels);
  s.slowChannelCount = 0;
  for (int i = 0; i < counted; ++i) {
    const std::int32_t v = set.channels[i];
    if (v > 0 && v < Configuration::kVariables)
      s.slowChannels[s.slowChannelCount++] = static_cast<std::uint8_t>(v);
  }
  if (s.slowChannelCount == 0) return;
  s.slowTriggerLevel =
      VariableToPhysical(d.config, static_cast<std::uint16_t>(set.triggerLevel), s.slowChannels[0]);
  const auto period = static_cast<std::uint16_t>(set.sampleTime);
  s.SlowSamplePeriod = period == 0 ? 1 : period;
  // Computed wider than 32 bits, so that no amount from a set file overflows.
  s.slowPostSamplesLeft = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(std::int64_t{set.triggerAmount} * 10 / s.SlowSamplePeriod));
}

void ToggleSlowTrace(TraceContext& d, const TraceSet& screenSet) {
  SlowTraceState& s = d.trace.slow;
  if (s.slowTraceState == kSlowStopped) {
    if (TraceStoreHeld(d)) {
      d.config.CaptureFlag = false;
      ClearTraceStore(d);
      s.slowTraceState = kSlowRunning;
    } else if (d.trace.noStoreTold) {
      Beep(d);
    } else {
      TellNoTraceStore(d);
    }
  } else {
    s.slowTraceState = kSlowStopped;
  }
  SaveTraceSetFile(d, kSlowTraceSetFile, screenSet);
}

void SlowTraceSample(TraceContext& d) {
  SlowTraceState& s = d.trace.slow;
  if (d.config.CaptureFlag) s.slowTraceState = kSlowStopped;
  if (s.slowTraceState == kSlowStopped || s.slowChannelCount == 0) return;
  const std::uint32_t t = d.link.TraceClock;
  for (int i = 0; i < s.slowChannelCount; ++i) {
    const std::uint8_t v = s.slowChannels[i];
    AppendTraceRecord(d.link, TraceRecord{v, d.config.variableValues[v], t});
  }
  if (s.slowTraceState == kSlowTriggered) {
    if (s.slowPostSamplesLeft <= 0) s.slowTraceState = kSlowStopped;
    s.slowPostSamplesLeft =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(s.slowPostSamplesLeft) - 1u);
    return;
  }
  const std::uint8_t trigger = s.slowChannels[0];
  const Real6 v = VariableToPhysical(
      d.config, static_cast<std::uint16_t>(d.config.variableValues[trigger]), trigger);
  const bool fired = (s.slowTriggerMode == kPositiveEdge && v > s.slowTriggerLevel) ||
                     (s.slowTriggerMode == kNegativeEdge && v < s.slowTriggerLevel);
  if (fired) s.slowTraceState = kSlowTriggered;
}

}  // namespace durnax

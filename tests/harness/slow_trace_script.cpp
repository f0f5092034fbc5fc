/*
 * Builds, as strings, a trace set file for a manually triggered slow trace and the key script that
 * records one from start-up back to the main menu.
 */
#include "tests/harness/slow_trace_script.h"

#include "trace/trace_set.h"

namespace durnax::testing {

std::string SlowTraceSetFile(const std::vector<int>& channels) {
  TraceSet s = DefaultTraceSet();
  s.channels = {};
  // Channels beyond the set's capacity are dropped, and the rest of the cleared list stays empty.
  for (std::size_t i = 0; i < channels.size() && i < s.channels.size(); ++i)
    s.channels[i] = channels[i];
  s.channelCount = static_cast<std::uint8_t>(channels.size());
  s.sampleTime = 1;
  s.triggerMode = kManualTrigger;
  // Each encoded byte becomes one char.
  const auto b = EncodeTraceSet(s);
  return std::string(b.begin(), b.end());
}

std::string RecordSlowTraceLines(int seconds) {
  return "wait-text \"SW: <VCSW\" 30s\n"
         "wait-text \"Main Menu\"\n"
         "key A\n"
         "wait-text \"Enhanced Trace Modes\"\n"
         "key 1\n"
         "wait-text \"PC long time trace\"\n"
         "key F1\n"
         "wait-text \"< running >\"\n"
         "wait " +
         std::to_string(seconds) +
         "s\n"
         "key F1\n"
         "wait-text \"< stopped >\"\n"
         "key Esc\n"
         "wait 1s\n"
         "key Esc\n"
         "wait-text \"Main Menu\"\n";
}

}  // namespace durnax::testing

#pragma once
#include <cstdint>
#include <vector>

namespace durnax {

struct DiagramContext;

// What the data of the store holds: the named variables in the order of their first
// records, and the time of the latest record after the first (0.1 ms).
struct RecordedChannels {
  std::vector<int> variables;
  std::int32_t span = 0;
};
RecordedChannels FindRecordedChannels(DiagramContext& d);

// The time axis over a recording of `span` (0.1 ms): a unit that suits its length and
// about ten round steps, the end the first step at or after the span. Sets pane 0.
void FitTimeAxisToRecording(DiagramContext& d, std::int32_t span);

// Without panes: one pane per up to four recorded channels on the time axis over the
// recording, each value axis fitted to its curves. False (no pane made) when the data holds
// no named variable. Draws nothing.
bool LayOutRecordedChannels(DiagramContext& d);

}  // namespace durnax

#pragma once

#include <string_view>

#include "trace/trace_set.h"

namespace durnax {

struct TraceContext;

// Starts the converter's recorder when it reports itself stopped and stops it otherwise;
// sends nothing when no valid run state comes back.
void StartStopFastTrace(TraceContext& d);

// Reads the converter's recording into the emptied trace store: the values come in blocks,
// channel by channel in the order of `set`, one sample every sampleTime ms from time 0. A
// box shows the milliseconds read so far. The recording ends with the converter's last
// block; when an exchange fails first, what arrived stays in the store and a warning says
// that the recording is not complete. The display capture and a running slow trace stop,
// since the reading fills the ring they share.
void ReadFastTraceData(TraceContext& d, const TraceSet& set);

// The warning after a reading that ended before the converter's last block.
inline constexpr std::string_view kFastTraceIncomplete = "Recorded data incomplete";

}  // namespace durnax

#pragma once
#include <cstdint>

#include "link/trace_record.h"

namespace durnax {

struct LinkContext;
struct LinkState;

// The UART's receive interrupt: reads the interrupt identification, the line status and the
// byte, handles the character and acknowledges the interrupt controller.
void ReceiveInterrupt(LinkContext& d);

// One received character with the line status that came with it (AND 0x1F). A clean data
// byte (0x01) belongs to the current frame; a byte with only a parity error (0x04, 0x05) is
// a header: it ends the previous frame, whose data are stored then, and starts the next;
// framing errors and breaks raise lineErrorCount; anything with an overrun or a parity
// error mixed with other errors is dropped. A frame with any such character, or with a length
// its header does not allow, is dropped when it ends and counted in droppedFrames. A variable
// frame for a number without a name in variableDefs is dropped and counted in
// unknownVariableFrames.
void ReceiveCharacter(LinkContext& d, std::uint8_t status, std::uint8_t byte);

// Writes the record at TraceRingIndex and moves the index on: the first half is marked full
// once place 1023 is written, the second once place 2047 is, and the index then starts
// again at 0. The receive handler's display capture and the slow trace both fill the ring
// this way.
void AppendTraceRecord(LinkState& link, const TraceRecord& record);

// The link's start-up reset: no frame, no characters counted, the trace ring empty.
void ResetReceiveState(LinkState& link);

}  // namespace durnax

#pragma once
#include <cstdint>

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
// its header does not allow, is dropped when it ends and counted in droppedFrames.
void ReceiveCharacter(LinkContext& d, std::uint8_t status, std::uint8_t byte);

// The link's start-up reset: no frame, no characters counted, the trace ring empty.
void ResetReceiveState(LinkState& link);

}  // namespace durnax

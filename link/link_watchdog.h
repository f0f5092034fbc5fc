#pragma once

namespace durnax {

struct LinkContext;

// Once per BIOS clock tick: a tick without a received character means the converter has
// fallen silent; the link is marked silent and due for re-synchronisation, fast sending
// counts as off, and the UART is revived in case an error condition stopped it.
void LinkWatchdogTick(LinkContext& d);

}  // namespace durnax

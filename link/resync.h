#pragma once
#include "link/converter_queries.h"

namespace durnax {

struct LinkContext;

// One step of link re-synchronisation while resyncPending is set. While the link is silent:
// the wake-up command (unless transmission is off). Once data flows again: when the
// converter accepts this tool, its version is read (a changed version reads the whole
// configuration again), then all parameters, and the header line is redrawn; either way
// the re-synchronisation is over.
void Resync(LinkContext& d);

}  // namespace durnax

#pragma once
#include "link/converter_queries.h"

namespace durnax {

struct LinkContext;

// One step of link re-synchronisation while resyncPending is set. While the link is silent:
// the wake-up command (unless transmission is off). Once data flows again: when the
// converter accepts this tool, its version is read (a changed version reads the whole
// configuration again), then all parameters, and the header line is redrawn; a converter
// that refuses this tool ends the re-synchronisation too. When an exchange of the version
// check or of the configuration read fails, the re-synchronisation stays pending and tries
// again after a pause (configRetryPause) that doubles each time, until the read succeeds
// or the user loads the project's configuration files.
void Resync(LinkContext& d);

}  // namespace durnax

#pragma once

namespace durnax {

struct Durnax;

// Installs what the screens do while they wait for a key and what needs the floors above
// them: the link watchdog and the trace ring flush in debug mode, a line's notices, the
// link re-synchronisation and the status indicator.
void InstallIdleDuties(Durnax& d);

}  // namespace durnax

#include "link/resync.h"

#include "app/durnax.h"

namespace durnax {

// Until a serial port is opened there is nobody to wake and nothing to ask: the link stays
// silent and the indicator says so.
void Resync(Durnax&) {}

bool ReadRunState(Durnax&, int&) { return false; }

}  // namespace durnax

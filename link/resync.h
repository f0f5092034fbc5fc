#pragma once

namespace durnax {

struct Durnax;

// One step of link re-synchronisation while the link is silent: wake the converter, and
// once data flows again re-read its versions, redraw the header line and clear
// resyncPending.
void Resync(Durnax& d);
// Asks the converter for the run state of its trace; false when no answer came.
bool ReadRunState(Durnax& d, int& state);

}  // namespace durnax

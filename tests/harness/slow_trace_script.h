#pragma once

#include <string>
#include <vector>

namespace durnax::testing {

// A trace set file of a slow trace of `channels` (variable numbers), sampled every 0.1 s,
// triggered by hand.
std::string SlowTraceSetFile(const std::vector<int>& channels);

// Key script lines from the start of the program with the simulator to the main menu again,
// after the slow trace of DURNAX.TSS ran for `seconds` and stopped.
std::string RecordSlowTraceLines(int seconds);

}  // namespace durnax::testing

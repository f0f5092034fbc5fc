#pragma once
#include <string>

#include "platform/pc/machine.h"

namespace durnax::testing {

// One row of the text screen (from 1) as its 80 code page 437 bytes.
std::string ScreenRow(const Machine& machine, int row);

}  // namespace durnax::testing

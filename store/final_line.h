#pragma once
#include <string_view>

namespace durnax {

struct StoreContext;

// Writes a line on standard output (the text screen) that the user must still be able to
// read after the program has ended: it is repeated once the screen has been handed back.
void FinalLine(StoreContext& d, std::string_view line);

}  // namespace durnax

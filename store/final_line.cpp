/*
 * Shows a line now and keeps it for repeating after exit.
 */
#include "store/final_line.h"

#include "store/store_context.h"

namespace durnax {

void FinalLine(StoreContext& d, std::string_view line) {
  d.screen.writeLine(line);
  d.finalMessages.emplace_back(line);
}

}  // namespace durnax

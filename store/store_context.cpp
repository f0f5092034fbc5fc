/*
 * Shows a line and keeps it among the final messages.
 */
#include "store/store_context.h"

namespace durnax {

void WriteFinalLine(StoreContext& d, const std::string& line) {
  d.screen.writeLine(line);
  d.finalMessages.push_back(line);
}

}  // namespace durnax

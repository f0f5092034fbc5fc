#pragma once
#include <cstdlib>

namespace durnax::fuzz {

// A fuzz target's own assertion: the first violation aborts, so that the engine keeps the
// input that caused it.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace durnax::fuzz

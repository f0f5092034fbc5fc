#pragma once
#include <cstdint>
#include <string>

namespace durnax {

// State of the application shell.
struct AppState {
  std::uint8_t mainMenuChoice = 0;
  std::uint8_t traceMenuChoice = 0;
  std::string parameterFileName;
  bool exitHandlerInstalled = false;
  bool exitHandlerRan = false;
};

}  // namespace durnax

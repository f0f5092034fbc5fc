#pragma once
#include <cstdint>
#include <string>

#include "app/access_code.h"

namespace durnax {

// State of the application shell.
struct AppState {
  std::uint8_t mainMenuChoice = 0;
  std::uint8_t traceMenuChoice = 0;
  std::string parameterFileName;
  bool exitHandlerInstalled = false;
  bool exitHandlerRan = false;

  // The access code entry: the key from the settings' key file, the wrong answers so far,
  // and whether the missing key has been told.
  AccessKey accessKey;
  int wrongAccessCodes = 0;
  bool noAccessKeyShown = false;
};

}  // namespace durnax

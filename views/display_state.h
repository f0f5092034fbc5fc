#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "views/instrument_layout.h"

namespace durnax {

// The instrument display's state: its instruments and what it has drawn of them. The lists
// and positions are rebuilt every time the screen is drawn.
struct DisplayState {
  InstrumentLists instruments;
  // The "ERR_CODE" value whose texts are on the screen; 0 when the screen is drawn.
  std::int16_t shownErrorState = 0;
  // The first pass after drawing gives every instrument its value.
  bool redrawAll = false;
  // Per variable: whether the value drawn was one received (or the mark of none yet).
  std::array<bool, Configuration::kVariables> shownReceived{};
  // Per variable: whether its format shows decimals (only zero or non-zero matters).
  std::array<std::int16_t, Configuration::kVariables> decimalsFlag{};
  // The tables and the converter version the screen was drawn from.
  std::uint32_t drawnTableLoads = 0;
  std::string drawnConfigName;
  // sendFastMode when the button bar was last built, and the bar's list.
  bool sendFastShown = false;
  std::string buttonList;
};

}  // namespace durnax

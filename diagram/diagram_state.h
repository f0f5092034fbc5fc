#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "diagram/diagram_pane.h"

namespace durnax {

// The timing diagram's state for the whole run: the panes, the results of the last search
// through the trace store (whose data range and page cursor are the trace floor's
// TraceDataRange), the drawing switches and the measuring cursor.
struct DiagramState {
  std::array<DiagramPane, kMaxPanes + 1> panes{};
  int paneCount = 0;

  std::int32_t dataStartTime = 0;  // time stamp of the first record of the data
  std::int32_t foundValue = 0;     // raw value of the record found last, sign-extended
  std::int32_t foundTime = 0;
  bool recordFound = false;
  bool dataEndReached = false;

  bool gridOn = true;
  bool markersOn = false;

  int selectedPane = 1;
  int diagramMenu = 1;

  int measurePane = 1;
  int measureCurve = 1;
  int measureStep = 0;
  bool measureForward = true;

  std::string exportName;  // the name the ".DIA" chooser offers, given last time
};

}  // namespace durnax

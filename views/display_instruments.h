#pragma once
#include <cstdint>

#include "views/instrument_layout.h"

namespace durnax {

struct ViewContext;

// "DISPLAY Instruments": every variable flagged for an instrument on a bar gauge, a value
// box or a bits box, redrawn live as its value changes, until Esc.
void DisplayInstruments(ViewContext& d);

// The whole picture: lists and layout, title bar, button bar, the error/state box, the
// instrument faces; the instrument scales computed anew.
void DrawInstrumentScreen(ViewContext& d);
// One refresh pass over a snapshot of the live values: every instrument whose value changed
// (all of them while redrawAll is set), the error/state texts when "ERR_CODE" changed, the
// button bar when the send mode changed. True when it drew anything.
bool RefreshInstruments(ViewContext& d);

void UpdateBar(ViewContext& d, std::int16_t raw, int v, const InstrumentSlot& slot);
void ShowBoxValue(ViewContext& d, const InstrumentSlot& slot, int v, std::int16_t raw);
void ShowErrorState(ViewContext& d);
// The button bar's list for the current capture and send modes.
void BuildDisplayMenu(ViewContext& d);

}  // namespace durnax

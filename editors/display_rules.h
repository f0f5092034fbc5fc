#pragma once
#include <string_view>

#include "config/configuration.h"

namespace durnax {

// What the flags of the variable table take of the display screen's grid and of the
// converter's fast-send list.
struct InstrumentUse {
  int bars = 0;   // instrA, variables 1..223
  int boxes = 0;  // instrD and instrB, variables 1..223
  int fast = 0;   // sendFast of named variables
};
InstrumentUse CountInstrumentUse(const Configuration& c);

// Why a flag was not switched on.
enum class FlagRefusal { kNone, kBarsFull, kNoRoomForBar, kNoRoomForBox, kFastListFull };

// Switches the flag of `field` (bar, value box, bits box or fast send; see display_field) of
// variable v: off always, on only while the grid or the fast-send list has room for it.
// kNone when the flag changed; any other field changes nothing.
FlagRefusal ToggleDisplayFlag(Configuration& c, int v, int field);
// What the editor says to a refusal.
std::string_view RefusalText(FlagRefusal r);

// What is wrong with a scale of the display: more than ten steps, a step beyond the span,
// or a maximum not above the minimum (by at least 0.001). Of several faults the last in that
// order is the one reported, and its field is where the cursor goes.
enum class ScaleFault { kNone, kTooManySteps, kStepBeyondSpan, kMaxNotAboveMin };
ScaleFault ScaleFaultOf(const VariableDef& v);
int FieldOf(ScaleFault fault);
std::string_view ScaleFaultText(ScaleFault fault);

}  // namespace durnax

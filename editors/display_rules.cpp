/*
 * Enforces the display editor's limits on the variable table. ToggleDisplayFlag calls
 * CountInstrumentUse afresh on every toggle, so room is judged against the table as it stands.
 * Turning a flag off never fails. Turning one on asks instrument_grid, or the fast-send list size,
 * for room; without room it returns a FlagRefusal, which RefusalText words. ScaleFaultOf, FieldOf
 * and ScaleFaultText make up the matching check for a variable's scale.
 */
#include "editors/display_rules.h"

#include "config/instrument_grid.h"
#include "editors/display_line.h"
#include "link/parameter_exchange.h"

namespace durnax {
namespace {

using instrument_grid::BarFits;
using instrument_grid::BoxFits;

// The refusal texts write these limits as literal numbers, so a change to either constant stops
// the build until the texts follow.
static_assert(instrument_grid::kMaxBars == 16 && kFastListSlots == 10,
              "the refusal texts name these limits");

// The least amount by which a maximum must lie above its minimum.
const Real6& MinimumSpan() {
  // Parsed once, on first use, into the 0.001 that the header names.
  static const Real6 r = *Real6::FromDecimal(false, "1", -3);
  return r;
}

// Switches `flag` on when `room`, off whatever the room.
FlagRefusal ToggleWithin(std::uint8_t& flag, bool room, FlagRefusal refusal) {
  // A set flag is cleared without looking at `room`, so the user can always give space back.
  if (flag) {
    flag = 0;
    return FlagRefusal::kNone;
  }
  if (!room) return refusal;
  flag = 1;
  return FlagRefusal::kNone;
}

}  // namespace

InstrumentUse CountInstrumentUse(const Configuration& c) {
  InstrumentUse use;
  for (int v = 1; v < Configuration::kVariables; ++v) {
    const VariableDef& def = c.variableDefs[v];
    use.bars += def.instrA ? 1 : 0;
    use.boxes += (def.instrD ? 1 : 0) + (def.instrB ? 1 : 0);
    // Only named variables count toward fast send, while bars and boxes count unnamed variables
    // too.
    use.fast += (!def.name.empty() && def.sendFast) ? 1 : 0;
  }
  return use;
}

FlagRefusal ToggleDisplayFlag(Configuration& c, int v, int field) {
  // Variable 0 and numbers outside the table change nothing and return kNone, the same result as a
  // successful switch.
  if (v < 1 || v >= Configuration::kVariables) return FlagRefusal::kNone;
  VariableDef& def = c.variableDefs[v];
  const InstrumentUse use = CountInstrumentUse(c);
  switch (field) {
    case display_field::kBar:
      // The refusal names the limit: with 16 bars already set it is kBarsFull, otherwise
      // kNoRoomForBar. It is returned only when BarFits denies room.
      return ToggleWithin(def.instrA, BarFits(use.bars, use.boxes),
                          use.bars >= instrument_grid::kMaxBars ? FlagRefusal::kBarsFull
                                                                : FlagRefusal::kNoRoomForBar);
    case display_field::kValueBox:
      return ToggleWithin(def.instrD, BoxFits(use.bars, use.boxes), FlagRefusal::kNoRoomForBox);
    case display_field::kBitsBox:
      return ToggleWithin(def.instrB, BoxFits(use.bars, use.boxes), FlagRefusal::kNoRoomForBox);
    case display_field::kSendFast:
      // Room means fewer than kFastListSlots counted: 9 leaves room for a tenth, 10 refuses.
      return ToggleWithin(def.sendFast, use.fast < kFastListSlots, FlagRefusal::kFastListFull);
    default:
      return FlagRefusal::kNone;
  }
}

std::string_view RefusalText(FlagRefusal r) {
  switch (r) {
    case FlagRefusal::kBarsFull:
      return " At most 16 bar gauges fit on the display ";
    case FlagRefusal::kNoRoomForBar:
      return " No room on the display for another bar gauge ";
    case FlagRefusal::kNoRoomForBox:
      return " No room on the display for another box ";
    case FlagRefusal::kFastListFull:
      return " At most 10 variables can be sent fast ";
    case FlagRefusal::kNone:
      break;
  }
  return {};
}

ScaleFault ScaleFaultOf(const VariableDef& v) {
  // The checks run in order, and a later fault overwrites an earlier one. Example: min 0, max 100,
  // step 5 gives 100/10 = 10 > 5, so kTooManySteps. Step 10 gives no fault. Step 200 gives
  // kStepBeyondSpan, and max 0.0005 gives kMaxNotAboveMin.
  const Real6 span = v.scaleMax - v.scaleMin;
  ScaleFault fault = ScaleFault::kNone;
  if (span / Real6(10) > v.scaleStep) fault = ScaleFault::kTooManySteps;
  if (span < v.scaleStep) fault = ScaleFault::kStepBeyondSpan;
  if (v.scaleMin + MinimumSpan() > v.scaleMax) fault = ScaleFault::kMaxNotAboveMin;
  return fault;
}

int FieldOf(ScaleFault fault) {
  // Only the min/max fault sends the cursor to the minimum field. Both step faults, and kNone, map
  // to the step field.
  return fault == ScaleFault::kMaxNotAboveMin ? display_field::kScaleMin
                                              : display_field::kScaleStep;
}

std::string_view ScaleFaultText(ScaleFault fault) {
  switch (fault) {
    case ScaleFault::kTooManySteps:
      return " More than 10 steps on the scale: make the step larger ";
    case ScaleFault::kStepBeyondSpan:
      return " The step is larger than the scale ";
    case ScaleFault::kMaxNotAboveMin:
      return " Scale max must be above scale min ";
    case ScaleFault::kNone:
      break;
  }
  return {};
}

}  // namespace durnax

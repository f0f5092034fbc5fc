/*
 * Checks the pure rules behind the display editor. ScaleFaultOf judges a variable's scale, and
 * FieldOf names the field the cursor goes to for each fault. ToggleDisplayFlag refuses a flag when
 * the instrument grid, the bar count or the fast-send list is full, and CountInstrumentUse does
 * the counting. WithFlags builds tables with given numbers of flags before one free variable, 200,
 * is toggled.
 */
#include "editors/display_rules.h"

#include <gtest/gtest.h>

#include "editors/display_line.h"

namespace durnax {
namespace {

// A zero or negative step counts as too many steps; 400 / 10 = 40 steps also exceeds ten. A max of
// 0.0009 over a min of 0 is not above it, while 0.001 is.
TEST(DisplayRules, ScaleFaultsAndTheFieldTheCursorGoesTo) {
  struct Case {
    double min, max, step;
    ScaleFault fault;
  };
  const Case cases[] = {
      {0, 400, 100, ScaleFault::kNone},
      {0, 400, 40, ScaleFault::kNone},  // exactly ten steps
      {0, 400, 400, ScaleFault::kNone},
      {0, 400, 10, ScaleFault::kTooManySteps},
      {0, 400, 0, ScaleFault::kTooManySteps},
      {0, 400, -100, ScaleFault::kTooManySteps},
      {0, 400, 500, ScaleFault::kStepBeyondSpan},
      {400, 400, 100, ScaleFault::kMaxNotAboveMin},  // also a step beyond the span: min wins
      {500, 400, 100, ScaleFault::kMaxNotAboveMin},
      {0, 0.001, 0.001, ScaleFault::kNone},
      {0, 0.0009, 0.0009, ScaleFault::kMaxNotAboveMin},
      {-50, 50, 25, ScaleFault::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max) + " step " +
                 std::to_string(c.step));
    VariableDef v;
    v.scaleMin = Real6::FromDouble(c.min);
    v.scaleMax = Real6::FromDouble(c.max);
    v.scaleStep = Real6::FromDouble(c.step);
    EXPECT_EQ(ScaleFaultOf(v), c.fault);
  }
  // The min fault sends the cursor to the min field, and both step faults to the step field.
  EXPECT_EQ(FieldOf(ScaleFault::kMaxNotAboveMin), display_field::kScaleMin);
  EXPECT_EQ(FieldOf(ScaleFault::kTooManySteps), display_field::kScaleStep);
  EXPECT_EQ(FieldOf(ScaleFault::kStepBeyondSpan), display_field::kScaleStep);
}

// A table whose first variables carry `bars` a-flags, then `boxes` d-flags, then `fast`
// fast-send flags; variable 200 carries none.
Configuration WithFlags(int bars, int boxes, int fast) {
  // Flags are laid on consecutive variables from 1, so bars + boxes + fast must stay below 200.
  // Only the fast-send ones get names, because unnamed fast flags are not counted.
  Configuration c;
  int v = 1;
  for (int i = 0; i < bars; ++i) c.variableDefs[v++].instrA = 1;
  for (int i = 0; i < boxes; ++i) c.variableDefs[v++].instrD = 1;
  for (int i = 0; i < fast; ++i) {
    c.variableDefs[v].name = std::string(1, static_cast<char>('A' + i));
    c.variableDefs[v++].sendFast = 1;
  }
  c.variableDefs[200].name = "FREE";
  return c;
}

// From the cases, bars are capped at 16 and fast sends at 10, and the grid holds 88 cells. For
// example, 15 bars and 22 boxes plus a new bar make 16 × 4 + 22 + 2 = 88, which fits; a 23rd box
// makes 89 and is refused.
TEST(DisplayRules, FlagsOnlyWhereTheGridAndTheFastListHaveRoom) {
  using display_field::kBar, display_field::kValueBox, display_field::kBitsBox,
      display_field::kSendFast;
  struct Case {
    int bars, boxes, fast, field;
    FlagRefusal refusal;
  };
  const Case cases[] = {
      {15, 0, 0, kBar, FlagRefusal::kNone},
      {16, 0, 0, kBar, FlagRefusal::kBarsFull},
      {15, 21, 0, kBar, FlagRefusal::kNone},  // 64 + 21 + 2 = 87 cells
      {15, 22, 0, kBar, FlagRefusal::kNone},  // exactly 88
      {15, 23, 0, kBar, FlagRefusal::kNoRoomForBar},
      {0, 85, 0, kBar, FlagRefusal::kNoRoomForBar},
      {16, 21, 0, kValueBox, FlagRefusal::kNone},
      {16, 22, 0, kValueBox, FlagRefusal::kNoRoomForBox},
      {16, 22, 0, kBitsBox, FlagRefusal::kNoRoomForBox},
      {0, 85, 0, kBitsBox, FlagRefusal::kNone},
      {0, 86, 0, kBitsBox, FlagRefusal::kNoRoomForBox},
      {0, 0, 9, kSendFast, FlagRefusal::kNone},
      {0, 0, 10, kSendFast, FlagRefusal::kFastListFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bars " + std::to_string(c.bars) + " boxes " + std::to_string(c.boxes) + " fast " +
                 std::to_string(c.fast) + " field " + std::to_string(c.field));
    Configuration t = WithFlags(c.bars, c.boxes, c.fast);
    const VariableDef before = t.variableDefs[200];
    EXPECT_EQ(ToggleDisplayFlag(t, 200, c.field), c.refusal);
    const VariableDef& after = t.variableDefs[200];
    // An accepted toggle sets exactly one flag, and a refused one leaves variable 200 with none.
    const int set = after.instrA + after.instrD + after.instrB + after.sendFast;
    EXPECT_EQ(set, c.refusal == FlagRefusal::kNone ? 1 : 0);
    if (c.refusal != FlagRefusal::kNone) {
      EXPECT_FALSE(RefusalText(c.refusal).empty());
      continue;
    }
    // Switching off is never refused, and makes room again.
    EXPECT_EQ(ToggleDisplayFlag(t, 200, c.field), FlagRefusal::kNone);
    // Switching the flag off again restores the encoded record byte for byte.
    EXPECT_EQ(EncodeVariableDef(t.variableDefs[200]), EncodeVariableDef(before));
  }
}

// Variable 150's unnamed fast flag leaves the fast count at the 10 named ones, yet unnamed 151's
// bar still counts in the grid. Clearing variable 1 frees a place that variable 200 takes, so
// variable 1 is then refused.
TEST(DisplayRules, FlagsOfUnnamedVariablesFillTheGridButNotTheFastList) {
  Configuration c = WithFlags(0, 0, 10);
  c.variableDefs[150].sendFast = 1;  // no name: never sent
  c.variableDefs[151].instrA = 1;
  const InstrumentUse use = CountInstrumentUse(c);
  EXPECT_EQ(use.fast, 10);
  EXPECT_EQ(use.bars, 1);
  c.variableDefs[1].sendFast = 0;
  EXPECT_EQ(ToggleDisplayFlag(c, 200, display_field::kSendFast), FlagRefusal::kNone);
  EXPECT_EQ(ToggleDisplayFlag(c, 1, display_field::kSendFast), FlagRefusal::kFastListFull);
}

}  // namespace
}  // namespace durnax

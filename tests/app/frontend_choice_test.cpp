// Which display the program takes: always one that shows it and can be driven, or none
// with the reason.
#include "app/frontend_choice.h"

#include <gtest/gtest.h>

namespace durnax {
namespace {

using K = FrontendKind;

TEST(FrontendChoice, EveryChoiceCanBeSeenOrDriven) {
  // Each case gives the --ui value (empty for none), whether a script, a display and a terminal
  // are present, the frontends expected in the order they are tried, and a text the refusal must
  // contain.
  const struct {
    const char* ui;
    bool script, display, terminal;
    std::vector<K> candidates;
    const char* refusal;
  } cases[] = {
      {"", false, true, true, {K::kWindow, K::kTerminal}, ""},
      {"", false, false, true, {K::kTerminal}, ""},
      {"", true, false, false, {K::kHeadless}, ""},
      {"", false, false, false, {}, "no display to open a window on and no terminal"},
      {"sdl", false, false, true, {K::kWindow, K::kTerminal}, ""},
      {"sdl", true, false, false, {K::kWindow}, ""},
      {"term", false, true, true, {K::kTerminal}, ""},
      {"term", true, true, false, {}, "--ui term needs a terminal"},
      {"headless", true, true, true, {K::kHeadless}, ""},
      {"headless", false, true, true, {}, "--headless needs --script FILE"},
  };
  // The cases cover each --ui value with and without the display, terminal or script it depends
  // on, and the default with none of them.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ui) + (c.script ? " script" : "") + (c.display ? " display" : "") +
                 (c.terminal ? " terminal" : ""));
    const FrontendPlan plan = PlanFrontend(c.ui, c.script, c.display, c.terminal);
    EXPECT_EQ(plan.candidates, c.candidates);
    // A refusal is matched as a substring, so the message may say more; where none is expected it
    // must be exactly empty.
    if (*c.refusal)
      EXPECT_NE(plan.refusal.find(c.refusal), std::string::npos) << plan.refusal;
    else
      EXPECT_EQ(plan.refusal, "");
  }
}

}  // namespace
}  // namespace durnax

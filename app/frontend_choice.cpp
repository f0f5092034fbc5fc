/*
 * Turns the --ui choice and what the machine offers into an ordered list of displays to try, or
 * into a refusal text. A "headless" or "term" choice gives one candidate or a refusal. Otherwise
 * the window comes first and the terminal second. Headless is added only when no ui was named,
 * there is no terminal and a script can type.
 */
#include "app/frontend_choice.h"

namespace durnax {

FrontendPlan PlanFrontend(const std::string& ui, bool haveScript, bool displayAvailable,
                          bool terminalAvailable) {
  FrontendPlan plan;
  if (ui == "headless") {
    if (haveScript)
      plan.candidates = {FrontendKind::kHeadless};
    else
      plan.refusal = "--headless needs --script FILE: without a display only a script can type";
    return plan;
  }
  if (ui == "term") {
    if (terminalAvailable)
      plan.candidates = {FrontendKind::kTerminal};
    else
      plan.refusal = "--ui term needs a terminal on standard input and output";
    return plan;
  }
  // A "sdl" choice lists the window even without a detected display, e.g. "sdl" with no display
  // and no terminal gives {kWindow} and no refusal.
  if (ui == "sdl" || displayAvailable) plan.candidates.push_back(FrontendKind::kWindow);
  if (terminalAvailable) plan.candidates.push_back(FrontendKind::kTerminal);
  if (ui.empty() && !terminalAvailable && haveScript)
    plan.candidates.push_back(FrontendKind::kHeadless);
  if (plan.candidates.empty()) plan.refusal = NoFrontendMessage(ui, haveScript);
  return plan;
}

std::string NoFrontendMessage(const std::string& ui, bool haveScript) {
  std::string text = ui == "sdl" ? "no window could be opened and there is no terminal"
                                 : "no display to open a window on and no terminal on standard "
                                   "input and output";
  // The hint appears only when no script was given, since with a script headless was already open
  // to an unnamed ui.
  if (!haveScript) text += "; to run without either, use --headless --script FILE";
  return text;
}

}  // namespace durnax

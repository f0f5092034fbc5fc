#pragma once
#include <string>
#include <vector>

namespace durnax {

enum class FrontendKind { kWindow, kTerminal, kHeadless };

// The displays to try, in order, for the --ui choice (empty: none given) and what the
// machine offers. Every display that the program may end up on can also be driven: a
// window or a terminal by a person, headless only by a key script. When nothing can serve,
// `candidates` is empty and `refusal` says what is missing.
struct FrontendPlan {
  std::vector<FrontendKind> candidates;
  std::string refusal;
};
FrontendPlan PlanFrontend(const std::string& ui, bool haveScript, bool displayAvailable,
                          bool terminalAvailable);

// The message when every candidate failed to open.
std::string NoFrontendMessage(const std::string& ui, bool haveScript);

}  // namespace durnax

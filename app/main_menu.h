#pragma once
#include <string>

namespace durnax {

struct Durnax;

// The main menu's item text: the eleven fixed entries, and "Enable Transmission" while
// automatic wake-up is off and the link is silent.
std::string MainMenuItems(const Durnax& d);
// Draws the background screen and runs the main menu once; its window stays open.
void ShowMainMenu(Durnax& d);
// Acts on the chosen entry; returns the quit flag.
bool RunMainMenuChoice(Durnax& d);
void TraceMenu(Durnax& d);
void EnableTransmission(Durnax& d);

}  // namespace durnax

#pragma once
#include <string_view>

namespace durnax {

struct Durnax;

// The whole program: start-up in its fixed order, the main loop, and the end through the
// exit handler. Returns the exit code.
int RunProgram(Durnax& d);

// Parts of the start-up, callable on their own.
void StartUpUnits(Durnax& d);
void ExtendedMemoryStartCheck(Durnax& d);
void ReserveTraceStore(Durnax& d);
void ExitHandler(Durnax& d);

// Writes a line on standard output (the text screen) that the user must still be able to
// read after the program has ended: it is repeated once the screen has been handed back.
void FinalLine(Durnax& d, std::string_view line);

}  // namespace durnax

#pragma once

namespace durnax {

struct Durnax;

// The whole program: start-up in its fixed order, the main loop, and the end through the
// exit handler. Returns the exit code.
int RunProgram(Durnax& d);

// Parts of the start-up, callable on their own.
void StartUpUnits(Durnax& d);
void ExtendedMemoryStartCheck(Durnax& d);
void ExitHandler(Durnax& d);

}  // namespace durnax

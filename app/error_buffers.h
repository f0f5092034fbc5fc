#pragma once
#include <string>

namespace durnax {

struct Durnax;
struct Configuration;

// "DISPLAY Error Buffers": the converter's error counters and its last 15 errors, listed by
// the error texts of the configuration, and clearing the counters.
void ErrorBufferMenu(Durnax& d);
void ShowErrorCounters(Durnax& d);
void ShowErrorSequence(Durnax& d);
void ClearErrorCounters(Durnax& d);
// Whether the converter reports its ignition off, which locks its EEPROM.
bool IgnitionOff(Durnax& d);

// The list lines, from errorCounters and errorSequence. An error without a text is named by
// its number; the counter list makes that number its text from then on, the sequence list
// only shows it.
std::string ErrorCounterLine(Configuration& c, int error);
std::string ErrorSequenceLine(const Configuration& c, int error);

}  // namespace durnax

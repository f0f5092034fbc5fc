#pragma once
#include <cstdint>

namespace durnax {

struct LinkContext;

// The converter's fast-send list holds this many variables.
inline constexpr int kFastListSlots = 10;

// Fast sending: off, or on with the first ten variables marked sendFast in slots 0..9 (the
// remaining slots emptied).
void SetFastList(LinkContext& d, bool on);
// Asks for one parameter; its value arrives in parameterDefs[number].value.
void ReadParameter(LinkContext& d, int number);
// Asks for every parameter; complete when the highest named one has arrived.
void ReadAllParameters(LinkContext& d);
// Writes a parameter the user level may change and reads it back; true when the converter
// holds the new value. A missing or different read-back is reported in a warning.
bool WriteParameter(LinkContext& d, int number, std::int16_t value);

}  // namespace durnax

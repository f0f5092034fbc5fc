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

// How a write with read-back ended.
enum class WriteOutcome {
  kWritten,      // the read-back shows the new value
  kRefused,      // the read-back shows another value: the converter kept its own
  kNoReply,      // no read-back came
  kNotWritable,  // no such parameter, or the user level may not change it: nothing sent
  kStopped,      // the duty before the first write said no: nothing sent
};
// Runs the duty before the first change to the converter's parameters in this run, once
// it has agreed; false when it says no (nothing may be sent then).
bool ReadyForFirstWrite(LinkContext& d);
// WriteParameter without the warnings, for callers that report the outcome themselves.
WriteOutcome WriteParameterChecked(LinkContext& d, int number, std::int16_t value);

}  // namespace durnax

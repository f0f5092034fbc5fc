#pragma once
#include <cstdint>

namespace durnax {

struct UiContext;

// Waits for a key and gives its one-byte key code.
std::uint8_t ReadKeyCode(UiContext& d);
// Reads keys for a form of `count` fields: printable characters, Enter and Esc come back
// unchanged; Shift+Tab and Up move to the previous field and come back as Up, Tab and Down
// to the next one and come back as Down; other keys are ignored.
void ReadFieldKey(UiContext& d, std::uint8_t& keyCode, int& field, int count);
// Takes at most one waiting key, without waiting; true when it was Esc.
bool EscPressed(UiContext& d);
// Discards every key waiting in the keyboard buffer; waits for none.
void DiscardWaitingKeys(UiContext& d);

}  // namespace durnax

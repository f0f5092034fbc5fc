#pragma once

namespace durnax {

struct Durnax;

// One round of background work while a screen waits for a key: link supervision and the
// status indicator. True when a key is waiting.
bool IdlePoll(Durnax& d);
// Runs the link re-synchronisation at most every 5 clock ticks while it is pending.
void LinkRecoveryStep(Durnax& d);
void DrawStatusIndicator(Durnax& d);
// Waits with IdlePoll until a key is waiting and reads its key code.
unsigned char WaitKeyCode(Durnax& d);

}  // namespace durnax

#pragma once

namespace durnax {

struct UiContext;

// One round of background work while a screen waits for a key: the program's idle duties
// (link supervision, the status indicator), none while it starts up. True when a key is
// waiting.
bool IdlePoll(UiContext& d);
// Whether the link waits for re-synchronisation.
bool LinkRecoveryPending(UiContext& d);
// One step of the link re-synchronisation, at most every 5 clock ticks.
void LinkRecoveryStep(UiContext& d);
void DrawStatusIndicator(UiContext& d);
// Waits with IdlePoll until a key is waiting and reads its key code.
unsigned char WaitKeyCode(UiContext& d);

}  // namespace durnax

/*
 * Runs the optional idle callbacks in d.idle, each skipped when unset, and waits for keys while
 * calling them.
 */
#include "ui/idle_poll.h"

#include "ui/key_input.h"
#include "ui/ui_context.h"

namespace durnax {

bool IdlePoll(UiContext& d) {
  // The poll callback is skipped while the program starts up, but keys are still checked.
  if (!d.ui.startingUp && d.idle.poll) d.idle.poll();
  return d.screen.keyPressed();
}

bool LinkRecoveryPending(UiContext& d) {
  return d.idle.recoveryPending && d.idle.recoveryPending();
}

void LinkRecoveryStep(UiContext& d) {
  if (d.idle.recoveryStep) d.idle.recoveryStep();
}

void DrawStatusIndicator(UiContext& d) {
  if (d.idle.drawStatus) d.idle.drawStatus();
}

unsigned char WaitKeyCode(UiContext& d) {
  // Keeps polling until a key waits, so the idle work keeps running during the wait.
  while (!IdlePoll(d)) {
  }
  return ReadKeyCode(d);
}

}  // namespace durnax

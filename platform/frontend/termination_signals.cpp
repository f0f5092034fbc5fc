/*
 * Notes SIGINT, SIGTERM and SIGHUP in one process-wide value and turns that note into a machine
 * halt through a wrapping frontend. InstallTerminationSignals sets the handlers, and a first
 * signal only stores its number. Each pumpInput of the wrapper then reads it and halts the machine
 * once, with 128 plus the signal number, before passing on to the inner frontend.
 */
#include "platform/frontend/termination_signals.h"

#include <signal.h>

#include "platform/frontend/restore_actions.h"
#include "platform/pc/machine.h"

namespace durnax {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler reaches only static storage; there is one per process.
struct SignalState {
  volatile sig_atomic_t pending = 0;
};

SignalState& State() {
  static SignalState state;
  return state;
}

void OnTermination(int sig) {
  SignalState& s = State();
  // Only the first signal is noted. Nothing shown here clears pending, so any later signal runs
  // the restore actions, falls back to the default action and re-raises, which ends the process by
  // that signal.
  if (s.pending == 0) {
    s.pending = sig;
    return;
  }
  RunRestoreActions();
  signal(sig, SIG_DFL);
  raise(sig);
}

class SignalHaltingFrontend : public Frontend {
 public:
  explicit SignalHaltingFrontend(std::unique_ptr<Frontend> inner) : inner_(std::move(inner)) {}

  void start(Machine& m) override { inner_->start(m); }
  void present(Machine& m) override { inner_->present(m); }
  void pumpInput(Machine& m) override {
    // Once: the exit handler that runs after the halt yields too.
    if (const int sig = PendingTerminationSignal(); sig != 0 && !halted_) {
      halted_ = true;
      m.halt(ExitStatusForSignal(sig));
    }
    inner_->pumpInput(m);
  }
  int inputFd() const override { return inner_->inputFd(); }
  void toneChanged(unsigned hz) override { inner_->toneChanged(hz); }
  void stop(Machine& m) override { inner_->stop(m); }

 private:
  std::unique_ptr<Frontend> inner_;
  bool halted_ = false;
};

}  // namespace

void InstallTerminationSignals() {
  // Builds the static state now, outside any handler, before a signal can arrive.
  State();
  for (int sig : kSignals) {
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
}

int PendingTerminationSignal() {
  return State().pending;
}

std::unique_ptr<Frontend> HaltOnTerminationSignals(std::unique_ptr<Frontend> inner) {
  return std::make_unique<SignalHaltingFrontend>(std::move(inner));
}

}  // namespace durnax

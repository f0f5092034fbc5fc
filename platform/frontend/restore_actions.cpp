#include "platform/frontend/restore_actions.h"

#include <signal.h>

#include <atomic>

namespace durnax {
namespace {

// SIGINT, SIGTERM and SIGHUP halt the program first (termination_signals.h); these end it at
// once.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kSlots = 8;

struct Slot {
  std::atomic<RestoreAction> action{nullptr};
  std::atomic<void*> context{nullptr};
};

struct Registry {
  Slot slots[kSlots];
  int used = 0;
  struct sigaction previous[NSIG] = {};
};

static_assert(std::atomic<RestoreAction>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// After the restore the signal goes on to whoever handled it before (a sanitizer reports the
// crash); where that was the default or nothing, the process ends with the signal.
void OnFatalSignal(int sig) {
  RunRestoreActions();
  const struct sigaction& before = TheRegistry().previous[sig];
  const bool handled = (before.sa_flags & SA_SIGINFO) != 0 ||
                       (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN);
  if (handled) {
    sigaction(sig, &before, nullptr);
  } else {
    signal(sig, SIG_DFL);
  }
  raise(sig);
}

void InstallHandlers(Registry& r) {
  for (int sig : kFatalSignals) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, &r.previous[sig]);
  }
}

void RemoveHandlers(Registry& r) {
  for (int sig : kFatalSignals) sigaction(sig, &r.previous[sig], nullptr);
}

}  // namespace

int AddRestoreAction(RestoreAction action, void* context) {
  Registry& r = TheRegistry();
  for (int i = 0; i < kSlots; ++i) {
    Slot& s = r.slots[i];
    if (s.action.load() != nullptr) continue;
    // The context first: a handler that sees the action sees its context.
    s.context.store(context);
    s.action.store(action);
    if (r.used++ == 0) InstallHandlers(r);
    return i;
  }
  return -1;
}

void RemoveRestoreAction(int handle) {
  Registry& r = TheRegistry();
  if (handle < 0 || handle >= kSlots || r.slots[handle].action.exchange(nullptr) == nullptr) {
    return;
  }
  if (--r.used == 0) RemoveHandlers(r);
}

void RunRestoreActions() {
  for (Slot& s : TheRegistry().slots) {
    if (RestoreAction action = s.action.load()) action(s.context.load());
  }
}

}  // namespace durnax

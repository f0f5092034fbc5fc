#include "platform/pc/machine.h"

#include <algorithm>

namespace durnax {
namespace {

// Virtual time: the cost of one polling call, and how far an idle wait for a key moves
// the clock when nothing is scheduled sooner.
constexpr Micros kPollCost = 5;
constexpr Micros kVirtualIdleStep = Millis(1);
// Real time: the longest sleep of an idle wait, and the gap below which two empty polls
// count as a program that is only waiting.
constexpr Micros kRealIdleSleep = Millis(20);
constexpr Micros kTightPollGap = Millis(2);
constexpr Micros kPresentInterval = kMicrosPerSecond / 60;

std::vector<std::filesystem::path> ToPaths(const std::vector<std::string>& dirs) {
  return {dirs.begin(), dirs.end()};
}

}  // namespace

Machine::Machine(const MachineOptions& options, Frontend* frontend)
    : clock(options.clockMode),
      xms(options.xmsKb),
      files(options.currentDirectory, ToPaths(options.dataDirectories)),
      defaultFrontend_(std::make_unique<Frontend>()),
      frontend_(frontend ? frontend : defaultFrontend_.get()) {
  sources_.push_back(&timer);
}

void Machine::setFrontend(Frontend* frontend) {
  frontend_ = frontend ? frontend : defaultFrontend_.get();
}

void Machine::addInterruptSource(InterruptSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void Machine::removeInterruptSource(InterruptSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

Micros Machine::nextEventTime() const {
  Micros next = InterruptSource::kNever;
  for (auto* s : sources_) next = std::min<Micros>(next, s->nextEventTime());
  return next;
}

const std::vector<int>& Machine::inputFds(bool line) {
  fds_.assign(1, frontend_->inputFd());
  if (line)
    for (auto* s : sources_) fds_.push_back(s->inputFd());
  return fds_;
}

bool Machine::deliverDue(bool stopOnWake) {
  if (inInterrupt_) return false;
  wakeRequested_ = false;
  inInterrupt_ = true;
  try {
    for (;;) {
      Micros now = clock.now();
      deliveredUntil_ = now;
      InterruptSource* due = nullptr;
      Micros best = InterruptSource::kNever;
      for (auto* s : sources_) {
        Micros t = s->nextEventTime();
        if (t <= now && t < best) {
          best = t;
          due = s;
        }
      }
      if (!due) break;
      due->fire(*this);
      if (stopOnWake && wakeRequested_) {
        // The events after the one that woke the foreground are still to come.
        deliveredUntil_ = best;
        break;
      }
    }
  } catch (...) {
    inInterrupt_ = false;
    throw;
  }
  inInterrupt_ = false;
  return stopOnWake && wakeRequested_;
}

void Machine::present(bool force) {
  Micros now = presentClock_.now();
  if (!force && now - lastPresent_ < kPresentInterval) return;
  lastPresent_ = now;
  frontend_->present(*this);
}

void Machine::yield() {
  if (inInterrupt_) return;
  if (clock.isVirtual()) clock.advanceBy(kPollCost);
  deliverDue();
  frontend_->pumpInput(*this);
  if (script_) script_->onYield(*this);
  present(false);
}

void Machine::waitUntil(Micros t) {
  wait(t, false);
}

bool Machine::waitUntilWoken(Micros t) {
  return wait(t, true);
}

bool Machine::wait(Micros t, bool wakeable) {
  if (inInterrupt_) return false;
  for (;;) {
    const bool woken = deliverDue(wakeable);
    frontend_->pumpInput(*this);
    if (script_) script_->onYield(*this);
    present(false);
    if (woken) return true;
    Micros now = clock.now();
    if (now >= t) return false;
    if (clock.isVirtual()) {
      clock.advanceTo(std::max(std::min<Micros>(t, nextEventTime()), now + 1));
    } else {
      // Interrupts that fall due meanwhile run when the sleep ends, in time order, as after
      // a busy stretch of the foreground: waking for each of them (a character every 95 us
      // at 115200 bit/s, the 1 kHz timer) would cost more than all the work they do. Only a
      // wait for a reply wakes for the line's input.
      clock.sleepUntil(std::min(t, now + kRealIdleSleep), inputFds(wakeable));
    }
  }
}

bool Machine::keyWaiting() {
  if (inInterrupt_) return !keyboard.empty();
  yield();
  if (!keyboard.empty()) return true;
  if (script_) {
    script_->onInputWait(*this);
    if (!keyboard.empty()) return true;
  }
  Micros now = clock.now();
  if (clock.isVirtual()) {
    clock.advanceTo(std::min<Micros>(now + kVirtualIdleStep, std::max(nextEventTime(), now + 1)));
  } else {
    // A program that only polls for keys is idle: sleep until a key arrives or the idle
    // slice ends; the line's input and the interrupts due by then run on waking, in time
    // order.
    if (lastEmptyPoll_ >= 0 && now - lastEmptyPoll_ < kTightPollGap) {
      present(true);
      clock.sleepUntil(now + kRealIdleSleep, inputFds(false));
    }
    lastEmptyPoll_ = clock.now();
  }
  deliverDue();
  frontend_->pumpInput(*this);
  return !keyboard.empty();
}

void Machine::discardTypedKeys() {
  yield();
  keyboard.clear();
}

KeyPair Machine::waitKey() {
  while (!keyWaiting()) {
  }
  return *keyboard.pop();
}

std::uint32_t Machine::yieldBiosTicks() {
  yield();
  return BiosTicksAt(clock.now());
}

void Machine::halt(int code) {
  ProgramHalt h;
  h.code = code;
  throw h;
}

void Machine::requestClose() {
  if (closeEndsAtOnce_) halt(0);
  ProgramHalt h;
  h.closeRequested = true;
  throw h;
}

DosDateTime Machine::dateTime() const {
  return clock.isVirtual() ? DateTimeAfter(kVirtualStart, clock.now()) : HostDateTime();
}

void Machine::sound(unsigned hz) {
  if (hz == speaker.frequency()) return;
  speaker.sound(clock.now(), hz);
  frontend_->toneChanged(hz);
}

}  // namespace durnax

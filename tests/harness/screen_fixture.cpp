/*
 * Runs a virtual-clock machine in its own temporary directory and serves as its input script.
 * feed() queues steps; at each input wait, onInputWait() lets wait steps that are due pass, then
 * pushes one key, and halts with kOutOfKeys after two idle clock seconds. onYield() checks the
 * watched texts at every yield, for saw() to report.
 */
#include "tests/harness/screen_fixture.h"

#include "platform/frontend/key_script.h"
#include "tests/harness/program_harness.h"
#include "tests/harness/screen_text.h"

namespace durnax::testing {

ScreenFixture::ScreenFixture(std::uint32_t xmsKb) {
  MachineOptions mo;
  mo.clockMode = Clock::Mode::Virtual;
  mo.xmsKb = xmsKb;
  mo.currentDirectory = dir_.path().string();
  mo.dataDirectories = {DURNAX_DATA_DIR, DURNAX_GENERATED_DATA_DIR};
  machine_ = std::make_unique<Machine>(mo);
  machine_->setScript(this);
}

ScreenFixture::~ScreenFixture() = default;

void ScreenFixture::feed(const std::vector<std::string>& keyNames) {
  for (const auto& n : keyNames) {
    // A prefix test: "wait:250" becomes a keyless step of 250 ms, and any other name becomes a key
    // step with no wait.
    if (n.rfind("wait:", 0) == 0)
      steps_.push_back({KeyPair{}, std::stoll(n.substr(5))});
    else
      steps_.push_back({Key(n), -1});
  }
}

void ScreenFixture::onInputWait(Machine& machine) {
  while (!steps_.empty() && steps_.front().waitMs >= 0) {
    // The deadline is set on first reaching a wait step. At 1000 ms with wait:250, every call
    // before 1250 ms returns without a key.
    if (waitUntil_ < 0) waitUntil_ = machine.clock.now() + Millis(steps_.front().waitMs);
    if (machine.clock.now() < waitUntil_) return;
    waitUntil_ = -1;
    steps_.pop_front();
  }
  if (steps_.empty()) {
    // A screen that only looks for waiting keys goes on; one that keeps waiting for a key
    // that will never come is stopped after two seconds of its clock.
    if (idleSince_ < 0) idleSince_ = machine.clock.now();
    if (machine.clock.now() - idleSince_ > Millis(2000)) machine.halt(kOutOfKeys);
    return;
  }
  idleSince_ = -1;
  machine.keyboard.push(steps_.front().key);
  steps_.pop_front();
}

void ScreenFixture::watchFor(const std::string& text) {
  watched_.emplace_back(text, false);
}

bool ScreenFixture::saw(const std::string& text) const {
  for (const auto& [t, seen] : watched_)
    if (t == text) return seen;
  return false;
}

void ScreenFixture::onYield(Machine&) {
  // Once seen, a text stays seen after it leaves the screen.
  for (auto& [text, seen] : watched_) seen = seen || screenHas(text);
}

std::string ScreenFixture::row(int r) const {
  return ScreenRow(*machine_, r);
}

bool ScreenFixture::screenHas(const std::string& text) const {
  return ScreenContains(*machine_, text);
}

std::vector<std::string> TypedName(const std::string& name) {
  std::vector<std::string> keys;
  // Each character becomes a one-letter key name, so "AB" gives A, B, Enter.
  for (char c : name) keys.emplace_back(1, c);
  keys.emplace_back("Enter");
  return keys;
}

}  // namespace durnax::testing

/*
 * Runs the program on its own thread in lockstep with the test, passing turns through one mutex,
 * one condition variable and the programTurn_ flag. resume hands the program a turn and blocks
 * until the program gives it back. The program gives the turn back in onInputWait when it waits
 * for a key, or when RunProgram returns. Keys go into the machine's keyboard queue before each
 * resume. Destruction lets a still-running program halt at its next key wait, then joins the
 * thread.
 */
#include "tests/harness/program_harness.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

#include "app/program.h"
#include "platform/frontend/key_script.h"
#include "tests/harness/file_text.h"
#include "tests/harness/screen_text.h"

namespace durnax::testing {

KeyPair Key(const std::string& name) {
  auto key = KeyPairByName(name);
  // An unknown name throws instead of being skipped, so a misspelt key fails the test.
  if (!key) throw std::invalid_argument("unknown key \"" + name + "\"");
  return *key;
}

ProgramHarness::ProgramHarness() : ProgramHarness(Options{}) {}

ProgramHarness::ProgramHarness(Options options) : dir_("program") {
  // The files are written before the machine exists, so they are present when the program starts.
  for (const auto& [name, content] : options.files) WriteFile(dir_ / name, content);
  MachineOptions mo;
  mo.clockMode = Clock::Mode::Virtual;
  mo.xmsKb = options.xmsKb;
  mo.currentDirectory = dir_.path().string();
  mo.dataDirectories = {DURNAX_DATA_DIR, DURNAX_GENERATED_DATA_DIR};
  machine_ = std::make_unique<Machine>(mo);
  // Registers the harness as the machine's input script, which is how key waits reach onInputWait.
  machine_->setScript(this);
  program_ = std::make_unique<Durnax>(*machine_, options.arguments);
  // The link is set after construction but before start, while RunProgram has not yet run.
  program_->link.linkOverride = options.link;
}

ProgramHarness::~ProgramHarness() {
  // A program still inside a key wait gets one more turn with stopRequested_ set, so it halts and
  // its thread can end before the join.
  if (started_ && !ended_) {
    stopRequested_ = true;
    resume();
  }
  if (thread_.joinable()) thread_.join();
}

void ProgramHarness::start() {
  started_ = true;
  thread_ = std::thread([this] {
    {
      std::unique_lock lock(mutex_);
      // The thread does nothing until the first resume hands it a turn.
      cv_.wait(lock, [this] { return programTurn_; });
    }
    // An exception must not leave the thread: that would end the whole test binary. It
    // fails the running test and ends the program's turn like an ordinary end.
    int code = -1;
    try {
      code = RunProgram(*program_);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the program threw: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "the program threw something that is no exception";
    }
    // Setting ended_ and clearing programTurn_ under the lock releases a test blocked in resume.
    std::lock_guard lock(mutex_);
    exitCode_ = code;
    ended_ = true;
    programTurn_ = false;
    cv_.notify_all();
  });
  resume();
}

void ProgramHarness::resume() {
  // Once the program has ended, nothing would hand the turn back, so waiting here would never
  // return.
  if (ended_) return;
  std::unique_lock lock(mutex_);
  programTurn_ = true;
  cv_.notify_all();
  // Blocks until the program clears programTurn_, at its next key wait or at its end.
  cv_.wait(lock, [this] { return !programTurn_; });
}

void ProgramHarness::onInputWait(Machine& machine) {
  {
    std::unique_lock lock(mutex_);
    programTurn_ = false;
    cv_.notify_all();
    cv_.wait(lock, [this] { return programTurn_; });
  }
  // Only the destructor sets stopRequested_, and the halt with code 0 then runs on the program's
  // own thread.
  if (stopRequested_) machine.halt(0);
}

void ProgramHarness::press(KeyPair key) {
  machine_->keyboard.push(key);
  resume();
  // A screen often looks for further waiting keys before it goes on; let it settle.
  wait(kSettle);
}

void ProgramHarness::press(const std::string& keyName) {
  press(Key(keyName));
}

void ProgramHarness::type(const std::string& text) {
  // A space is sent as the Space key. Every other character is looked up by its one-character
  // name, so a character without a name throws.
  for (char c : text) press(std::string(1, c) == " " ? Key("Space") : Key(std::string(1, c)));
}

void ProgramHarness::wait(Micros duration) {
  Micros target = machine_->clock.now() + duration;
  while (!ended_ && machine_->clock.now() < target) resume();
}

bool ProgramHarness::waitForText(const std::string& text, Micros limit) {
  Micros target = machine_->clock.now() + limit;
  // The screen is checked before each turn, so text already shown returns true without running the
  // program.
  while (!ended_ && !screenHas(text)) {
    if (machine_->clock.now() >= target) return false;
    resume();
  }
  // The screen is checked again because the loop also stops when the program ends, which may leave
  // the text absent.
  return screenHas(text);
}

std::string ProgramHarness::row(int r) const {
  return ScreenRow(*machine_, r);
}

bool ProgramHarness::screenHas(const std::string& text) const {
  return ScreenContains(*machine_, text);
}

std::uint8_t ProgramHarness::attr(int column, int r) const {
  return machine_->video.attribute(column, r);
}

std::uint8_t ProgramHarness::ch(int column, int r) const {
  return machine_->video.character(column, r);
}

}  // namespace durnax::testing

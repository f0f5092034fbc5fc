#include "tests/harness/program_harness.h"

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "app/program.h"
#include "platform/key_script.h"

namespace durnax::testing {
namespace {

std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("durnax-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  return base;
}

}  // namespace

KeyPair Key(const std::string& name) {
  KeyScript s;
  std::string error;
  if (!s.parse("key " + name, error)) throw std::invalid_argument(error);
  // The parsed script holds exactly this key; type it into a scratch machine to read it.
  MachineOptions mo;
  mo.clockMode = Clock::Mode::Virtual;
  Machine m(mo);
  m.setScript(&s);
  m.keyWaiting();
  return *m.keyboard.pop();
}

ProgramHarness::ProgramHarness() : ProgramHarness(Options{}) {}

ProgramHarness::ProgramHarness(Options options) : dir_(MakeTempDir()) {
  for (const auto& [name, content] : options.files) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << content;
  }
  MachineOptions mo;
  mo.clockMode = Clock::Mode::Virtual;
  mo.xmsKb = options.xmsKb;
  mo.currentDirectory = dir_.string();
  mo.dataDirectories = {DURNAX_DATA_DIR, DURNAX_GENERATED_DATA_DIR};
  machine_ = std::make_unique<Machine>(mo);
  machine_->setScript(this);
  program_ = std::make_unique<Durnax>(*machine_, options.arguments);
  program_->link.linkOverride = options.link;
}

ProgramHarness::~ProgramHarness() {
  if (started_ && !ended_) {
    stopRequested_ = true;
    resume();
  }
  if (thread_.joinable()) thread_.join();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void ProgramHarness::start() {
  started_ = true;
  thread_ = std::thread([this] {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return programTurn_; });
    }
    int code = RunProgram(*program_);
    std::lock_guard lock(mutex_);
    exitCode_ = code;
    ended_ = true;
    programTurn_ = false;
    cv_.notify_all();
  });
  resume();
}

void ProgramHarness::resume() {
  if (ended_) return;
  std::unique_lock lock(mutex_);
  programTurn_ = true;
  cv_.notify_all();
  cv_.wait(lock, [this] { return !programTurn_; });
}

void ProgramHarness::onInputWait(Machine& machine) {
  {
    std::unique_lock lock(mutex_);
    programTurn_ = false;
    cv_.notify_all();
    cv_.wait(lock, [this] { return programTurn_; });
  }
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
  for (char c : text) press(std::string(1, c) == " " ? Key("Space") : Key(std::string(1, c)));
}

void ProgramHarness::wait(Micros duration) {
  Micros target = machine_->clock.now() + duration;
  while (!ended_ && machine_->clock.now() < target) resume();
}

bool ProgramHarness::waitForText(const std::string& text, Micros limit) {
  Micros target = machine_->clock.now() + limit;
  while (!ended_ && !screenHas(text)) {
    if (machine_->clock.now() >= target) return false;
    resume();
  }
  return screenHas(text);
}

std::string ProgramHarness::row(int r) const {
  std::string s;
  for (int c = 1; c <= TextVideo::kColumns; ++c)
    s += static_cast<char>(machine_->video.character(c, r));
  return s;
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

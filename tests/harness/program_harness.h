#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/durnax.h"
#include "platform/pc/machine.h"
#include "tests/harness/temp_dir.h"

namespace durnax::testing {

// Runs the real program on a virtual-time machine with no display, one step at a time: the
// program runs until it waits for a key with an empty keyboard queue, then the test looks
// at the screen and types the next key. Program and test take turns, never running at once.
class ProgramHarness : public InputScript {
 public:
  struct Options {
    // The project on the command line; without one the program first asks for a project.
    std::vector<std::string> arguments = {"DEFAULT"};
    std::uint32_t xmsKb = 16384;
    // Files the project directory holds before the start (name, content).
    std::vector<std::pair<std::string, std::string>> files;
    // The converter link, as after --link: "none" (unconnected), "sim", "sim:KEY=VALUE,...".
    std::string link = "none";
  };

  ProgramHarness();
  explicit ProgramHarness(Options options);
  ~ProgramHarness() override;

  Machine& machine() { return *machine_; }
  Durnax& program() { return *program_; }
  const std::filesystem::path& directory() const { return dir_.path(); }

  // Starts the program and runs it until it first waits for a key (or ends).
  void start();
  // Types a key and runs until the program has waited for the next one for kSettle.
  static constexpr Micros kSettle = Millis(50);
  void press(KeyPair key);
  void press(const std::string& keyName);
  void type(const std::string& text);
  // Lets the program run for that long on its clock.
  void wait(Micros duration);
  // Runs until the text is on the screen or the limit passes; true when it appeared.
  bool waitForText(const std::string& text, Micros limit = 5 * kMicrosPerSecond);

  bool ended() const { return ended_; }
  int exitCode() const { return exitCode_; }

  // The screen: a row as text (code page 437 bytes), the whole screen, a cell.
  std::string row(int r) const;
  bool screenHas(const std::string& text) const;
  std::uint8_t attr(int column, int row) const;
  std::uint8_t ch(int column, int row) const;

  void onInputWait(Machine& machine) override;

 private:
  void resume();

  TempDir dir_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Durnax> program_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool programTurn_ = false;
  bool started_ = false;
  bool ended_ = false;
  bool stopRequested_ = false;
  int exitCode_ = -1;
};

// A key by script name ("F10", "Esc", "A-x", "y"); an unknown name throws.
KeyPair Key(const std::string& name);

}  // namespace durnax::testing

/*
 * Runs the whole program on a virtual clock with a key script typing its keys, and gathers what it
 * left into a RunResult. It can also write the same run to a directory together with the command
 * that repeats it. GuardedScript notes the clock each time the program waits for a key, and halts
 * the machine when a yield comes too long after the last wait. ProgramRunner::run empties its own
 * directory, writes the run's files, parses the script, and only then builds the Machine and the
 * program.
 */
#include "fuzz/program_run.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/durnax.h"
#include "app/program.h"
#include "platform/frontend/key_script.h"
#include "platform/pc/data_directories.h"
#include "platform/pc/machine.h"

namespace durnax::fuzz {
namespace {

// The key script, watched: a program that goes on for `limit` of its clock without once
// looking for a key has hung (a screen that waits for keys asks for them all the time).
class GuardedScript : public KeyScript {
 public:
  // The exit code given to halt when a hang is detected; callers read the hung flag.
  static constexpr int kHung = 98;
  explicit GuardedScript(Micros limit) : limit_(limit) {}

  // Each wait for a key restarts the hang timer before the base script supplies the key.
  void onInputWait(Machine& machine) override {
    lastLook_ = machine.clock.now();
    KeyScript::onInputWait(machine);
  }
  void onYield(Machine& machine) override {
    // With a 120 s limit and the last wait at 10 s, the first yield after 130 s on the program's
    // clock halts the run.
    if (machine.clock.now() - lastLook_ > limit_) {
      hung = true;
      machine.halt(kHung);
    }
    KeyScript::onYield(machine);
  }

  bool hung = false;

 private:
  Micros limit_;
  Micros lastLook_ = 0;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string QuotedArguments(const ProgramRun& run) {
  std::string text;
  for (const std::string& a : run.arguments) text += " '" + a + "'";
  return text;
}

}  // namespace

ProgramRunner::ProgramRunner(std::vector<std::string> dataDirectories)
    : dataDirectories_(std::move(dataDirectories)) {
  // An empty list falls back to the data directories of an installed program.
  if (dataDirectories_.empty())
    for (const auto& p : ShippedDataDirectories()) dataDirectories_.push_back(p.string());
  // The process id in the name keeps parallel fuzz processes out of each other's directories.
  directory_ =
      std::filesystem::temp_directory_path() / ("durnax-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory_);
}

ProgramRunner::~ProgramRunner() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(directory_, ignored);
}

RunResult ProgramRunner::run(const ProgramRun& run) {
  RunResult result;
  // Clears whatever the previous run left, so one run's files never show up in the next.
  for (const auto& entry : std::filesystem::directory_iterator(directory_))
    std::filesystem::remove_all(entry.path());
  for (const auto& [name, bytes] : run.files) WriteBytes(directory_ / name, bytes);

  GuardedScript script(run.limit);
  // A script that does not parse ends the run before any machine is built; exitCode keeps its
  // default of 0.
  if (!script.parse(run.script, result.scriptError)) return result;

  MachineOptions options;
  // A virtual clock makes the same run take the same time, and the hang limit is measured in
  // program time.
  options.clockMode = Clock::Mode::Virtual;
  options.xmsKb = run.xmsKb;
  options.currentDirectory = directory_.string();
  options.dataDirectories = dataDirectories_;
  Machine machine(options);
  machine.setScript(&script);
  Durnax program(machine, run.arguments);
  program.link.linkOverride = run.link;
  result.exitCode = RunProgram(program);
  // Read after RunProgram returns, since the script sets it while the program runs.
  result.hung = script.hung;
  result.finalMessages = program.finalMessages;
  result.screen = ScreenTextDump(machine);
  result.ended = machine.clock.now();
  return result;
}

std::string WriteReproduction(const ProgramRun& run, const std::filesystem::path& directory,
                              const std::string& program) {
  std::filesystem::create_directories(directory);
  for (const auto& [name, bytes] : run.files) WriteBytes(directory / name, bytes);
  WriteBytes(directory / "keys.txt", run.script);
  std::ostringstream command;
  // The command mirrors the run's settings: virtual time, extended memory size, link, the script
  // as keys.txt, and the arguments.
  command << "cd '" << directory.string() << "' && '" << program
          << "' --headless --virtual-time --xms " << run.xmsKb << " --link " << run.link
          << " --script keys.txt" << QuotedArguments(run);
  return command.str();
}

}  // namespace durnax::fuzz

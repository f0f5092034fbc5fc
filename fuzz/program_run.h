#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/clock.h"

namespace durnax::fuzz {

// One run of the whole program as `durnax --headless --virtual-time` would make it: a
// project directory holding `files`, the command line's arguments, the extended memory
// size and link, and a key script typing the keys. The fuzz targets and the random-key test
// share it, so that whatever either finds reproduces with the program itself.
struct ProgramRun {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::vector<std::string> arguments{"DEFAULT"};
  std::uint32_t xmsKb = 16384;
  std::string link = "none";
  std::string script;  // key script text
  // A run that goes on this long on the program's clock after its last key has hung.
  Micros limit = 120 * kMicrosPerSecond;
};

struct RunResult {
  int exitCode = 0;
  bool hung = false;                       // the clock passed the limit
  std::string scriptError;                 // the key script did not parse
  std::vector<std::string> finalMessages;  // what the program printed when it ended
  std::string screen;                      // the text screen at the end, 25 UTF-8 lines
  Micros ended = 0;                        // the program's clock at the end
};

// Runs programs one after the other in a directory of its own, which it empties before each
// run and removes at the end.
class ProgramRunner {
 public:
  // Data directories as the test build knows them; none: those of an installed program.
  explicit ProgramRunner(std::vector<std::string> dataDirectories = {});
  ~ProgramRunner();
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  RunResult run(const ProgramRun& run);
  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::vector<std::string> dataDirectories_;
  std::filesystem::path directory_;
};

// Writes the files of the run and its script as "keys.txt" into `directory` and returns the
// command that repeats the run there with `program`.
std::string WriteReproduction(const ProgramRun& run, const std::filesystem::path& directory,
                              const std::string& program = "durnax");

}  // namespace durnax::fuzz

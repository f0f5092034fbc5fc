#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace durnax::sim {

// How the simulated converter behaves, faults included. The same keys serve convsim's
// command line ("--noise 0.01") and the in-process simulator's line name
// ("sim:noise=0.01,baud=19200").
struct SimOptions {
  std::filesystem::path dataDir;    // description files; empty: the shipped ones
  std::uint32_t baud = 9600;        // the converter's line rate
  bool silentStart = false;         // streams nothing until woken with 0x1B 0xA5
  bool ignitionOff = false;         // EEPROM locked: status "P", error buffer reads "Z"
  bool wholeFrames = false;         // writes each frame at once, then waits for its line time
  std::uint32_t seed = 1;           // of the fault injector's random numbers
  double noiseRate = 0.0;           // per frame: a stray character on the line
  double checksumErrorRate = 0.0;   // per long reply: a wrong checksum
  double framingErrorRate = 0.0;    // per character: a framing error
  double dropReplyRate = 0.0;       // per command with a reply: the reply never comes
  double silenceAt = -1.0;          // seconds after start at which the line goes silent
  double silenceFor = 0.0;          // seconds of silence
  std::string versionAfterSilence;  // software version reported after the silence
  // Parameters whose writes the converter ignores, as it does for a value out of range: the
  // read-back shows the old value.
  std::vector<int> refusedWrites;
  // The line goes silent for good once this many parameter writes have arrived (0: never):
  // a converter switched off in the middle of a job.
  std::uint32_t silentAfterWrites = 0;
};

// Sets one option by its key (the long option name without "--"); flags take "", "1", "on"
// or "yes" for true and "0", "off", "no" for false. False with a reason for an unknown key
// or a bad value; the options are unchanged then.
bool SetSimOption(SimOptions& options, const std::string& key, const std::string& value,
                  std::string& error);
// "key=value,key,key=value" as in the line name "sim:...".
bool ParseSimOptionList(SimOptions& options, const std::string& list, std::string& error);
// True for keys that are flags (take no value on convsim's command line).
bool IsSimFlag(const std::string& key);
// One line per option, for --help, each option written as `prefix` + "key=VALUE" (convsim
// takes "--key=VALUE").
std::string SimOptionHelp(std::string_view prefix);

}  // namespace durnax::sim

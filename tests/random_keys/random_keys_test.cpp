// Random keys over every screen of the whole program, on small extended memory too and with
// a configuration read from damaged files. Each run is seeded: its keys, memory size and
// files follow from the seed alone, and a finding prints the seed and the command that
// repeats the run with the program itself. A sanitizer that stops the process prints the
// same before it ends.
//
// A longer run, and the runs from seed 17 on:
//   DURNAX_RANDOM_KEY_RUNS=500 build-asan/durnax_tests --gtest_filter='RandomKeys.*'
//   DURNAX_RANDOM_KEY_SEED=17 build-asan/durnax_tests --gtest_filter='RandomKeys.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fuzz/program_run.h"
#include "tests/harness/file_text.h"

extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace durnax {
namespace {

using fuzz::ProgramRun;

// The keys a technician has, weighted towards those that move between and within screens.
// No "Y": after the Esc that asks whether to quit, it would end the run; typed names
// still answer a question with it now and then.
struct WeightedKey {
  const char* name;
  int weight;
};
constexpr WeightedKey kKeys[] = {
    {"Esc", 12},   {"Enter", 10}, {"Up", 8},   {"Down", 8}, {"Left", 4},      {"Right", 4},
    {"Tab", 4},    {"S-Tab", 2},  {"PgUp", 3}, {"PgDn", 3}, {"Home", 2},      {"End", 2},
    {"C-PgUp", 1}, {"C-PgDn", 1}, {"Ins", 1},  {"Del", 1},  {"Backspace", 2}, {"Space", 2},
    {"F1", 2},     {"F2", 2},     {"F3", 2},   {"F4", 2},   {"F5", 1},        {"F6", 2},
    {"F7", 1},     {"F8", 1},     {"F9", 1},   {"F10", 2},  {"1", 3},         {"2", 3},
    {"3", 2},      {"4", 3},      {"5", 2},    {"6", 3},    {"7", 1},         {"8", 2},
    {"9", 2},      {"A", 3},      {"B", 1},    {"C", 2},    {"D", 2},         {"E", 1},
    {"F", 1},      {"L", 1},      {"M", 2},    {"N", 3},    {"O", 1},         {"P", 2},
    {"S", 2},      {"T", 2},      {"X", 1},    {"-", 1},    {".", 1},         {"0", 1},
    {"A-x", 1},    {"C-c", 1},
};
// The main menu's entries, one of which each run starts with, so that every screen is
// visited from the first run on.
constexpr const char* kEntries[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A"};
constexpr std::uint32_t kSmallMemories[] = {16, 40, 128, 400};
constexpr const char* kConfigurationKinds[] = {"CFV", "CFP", "CFF", "ERR", "DAT"};

long long Setting(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoll(value) : fallback;
}

std::string RandomKeyScript(std::mt19937& rng, int seed, int keys) {
  int total = 0;
  for (const WeightedKey& k : kKeys) total += k.weight;
  std::string script = std::string("key ") + kEntries[seed % std::size(kEntries)] + "\n";
  for (int n = 0; n < keys;) {
    if (rng() % 40 == 0) {
      script += "type " + std::string(1 + rng() % 6, static_cast<char>('A' + rng() % 26)) + "\n";
      ++n;
      continue;
    }
    if (rng() % 60 == 0) script += "wait " + std::to_string(1 + rng() % 3) + "s\n";
    script += "key";
    for (int i = 0; i < 16 && n < keys; ++i, ++n) {
      int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
      const WeightedKey* k = kKeys;
      while (pick >= k->weight) pick -= (k++)->weight;
      script += std::string(" ") + k->name;
    }
    script += "\n";
  }
  return script;
}

// The run of one seed: mostly at the usual memory size, every third one at a small size;
// every other one with the configuration the program saved, half of those with a few bytes
// of its files damaged; every fourth with the simulator on the line.
ProgramRun SeededRun(int seed, int keys) {
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  ProgramRun run;
  if (seed % 3 == 2) run.xmsKb = kSmallMemories[(seed / 3) % std::size(kSmallMemories)];
  if (seed % 4 == 3) run.link = "sim";
  if (seed % 2 == 1) {
    // The configuration the program saved from the simulator, with the variables of the
    // shipped example, which show instruments.
    const std::filesystem::path corpus = std::filesystem::path(DURNAX_SOURCE_DIR) / "fuzz/corpus";
    for (const char* kind : kConfigurationKinds)
      run.files.emplace_back(std::string("DEFAULT.") + kind,
                             testing::ReadFile(corpus / kind / (std::string("DEFAULT.") + kind)));
    run.files[0].second = testing::ReadFile(std::filesystem::path(DURNAX_GENERATED_DATA_DIR) /
                                            "examples/DEFAULT.CFV");
    run.files.emplace_back("RUN.TRC", testing::ReadFile(corpus / "TRC" / "RUN.TRC"));
    if (seed % 4 == 1) {
      for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n) {
        std::string& bytes = run.files[rng() % std::size(kConfigurationKinds)].second;
        if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<char>(rng());
      }
    }
  }
  run.script = RandomKeyScript(rng, seed, keys);
  // A screen looks for keys all the time; a minute of the program's clock without a look
  // is a hang.
  run.limit = 60 * kMicrosPerSecond;
  return run;
}

// What a sanitizer that ends the process prints last: the run it was in.
char g_finding[1024];
void PrintFinding() {
  std::fputs(g_finding, stderr);
}

TEST(RandomKeys, EveryScreenTakesRandomKeys) {
  const int first = static_cast<int>(Setting("DURNAX_RANDOM_KEY_SEED", 1));
  const int runs = static_cast<int>(Setting("DURNAX_RANDOM_KEY_RUNS", 12));
  const int keys = static_cast<int>(Setting("DURNAX_RANDOM_KEYS", 3000));
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(PrintFinding);
  fuzz::ProgramRunner runner({DURNAX_DATA_DIR, DURNAX_GENERATED_DATA_DIR});
  for (int seed = first; seed < first + runs; ++seed) {
    const ProgramRun run = SeededRun(seed, keys);
    const std::filesystem::path again =
        std::filesystem::temp_directory_path() / ("durnax-random-keys-" + std::to_string(seed));
    const std::string command = fuzz::WriteReproduction(run, again, DURNAX_BINARY);
    std::snprintf(g_finding, sizeof g_finding,
                  "\nrandom keys: seed %d ended the process; run it again with\n  %s\n", seed,
                  command.c_str());
    // Running out of extended memory ends the program with its own message and exit 0;
    // whatever else ends it early is a fault.
    std::string fault;
    fuzz::RunResult result;
    try {
      result = runner.run(run);
    } catch (const std::exception& e) {
      fault = std::string("the program threw: ") + e.what();
    }
    if (result.exitCode != 0) fault = "exit " + std::to_string(result.exitCode);
    if (result.hung) fault = "the program hung";
    if (!result.scriptError.empty()) fault = result.scriptError;
    for (const std::string& m : result.finalMessages)
      if (m.starts_with("Runtime error")) fault = m;
    EXPECT_EQ(fault, "") << "random keys: seed " << seed << "; run it again with\n  " << command
                         << "\n"
                         << result.screen;
    if (fault.empty()) std::filesystem::remove_all(again);
  }
  g_finding[0] = '\0';
}

}  // namespace
}  // namespace durnax

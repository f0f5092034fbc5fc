// One file the program reads from the project directory, damaged by the fuzzer, under the
// whole program: the file is put in place (beside an intact configuration written by the
// program itself) and a key script takes the program through one of the screens that show
// what was read, where a damaged value would surface. The target's name ("cfv_file_fuzz")
// chooses the file and its screens; the kinds share their steps.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/program_run.h"

namespace {

using durnax::fuzz::ProgramRun;
using durnax::fuzz::ProgramRunner;
using durnax::fuzz::RunResult;

// Each step ends on the main menu whatever state its keys left: Escs close a box, an edit,
// the screen and a submenu, or ask to quit in the main menu, which N declines (N also
// answers any other question); 0 then chooses "Main Menu" in a submenu.
constexpr std::string_view kBack = "key Esc Esc Esc N Esc Esc 0 N\n";

constexpr std::string_view kDisplayEditor = "key 1 Down Down PgDn End Up Tab\n";
constexpr std::string_view kParameterEditor = "key 2 Down PgDn End Up F6\n";
constexpr std::string_view kInstruments = "key 4\nwait 2s\nkey D Esc N P Esc N\n";
constexpr std::string_view kSlowTraceSetUp = "key A 1 Down Down Down Down Tab Up\n";
constexpr std::string_view kFastTraceSetUp = "key A 2 Down Down Down Down Tab Up\n";
constexpr std::string_view kDiagram = "key 6 O C Esc T Esc M Right Right Left Esc\n";
constexpr std::string_view kMemoryDump = "key 3\n";
constexpr std::string_view kErrorBuffers = "key 5 1\nwait 1s\nkey Esc 2\nwait 1s\n";
// The save bar's Loadtrace of RUN.TRC with its scale file RUN.TIM, then the diagram's
// commands on what came in; the same file through "LOAD Trace" of the file operations.
constexpr std::string_view kLoadTrace =
    "key 6 S L\ntype RUN\nkey Enter O C Esc A T Esc M Right Right End Esc\n";
constexpr std::string_view kFileOperationsLoadTrace = "key 8 4\ntype RUN\nkey Enter\n";
constexpr std::string_view kLoadParameters = "key 2 F3\ntype SET\nkey Enter\nwait 1s\n";
constexpr std::string_view kHelp = "key F10 PgDn Down End\n";

struct Kind {
  std::string_view name;      // upper case of the target name's first part
  std::string_view fileName;  // where the input goes
  std::vector<std::string_view> steps;
  // The configuration's kinds run with the simulator on the line, whose values the screens
  // convert, scale and name (error texts) with the tables read.
  std::string_view link = "none";
};

const std::vector<std::string_view> kConfigurationTour = {
    kDisplayEditor,  kParameterEditor, kInstruments, kSlowTraceSetUp,
    kFastTraceSetUp, kDiagram,         kMemoryDump,  kErrorBuffers};

const Kind kKinds[] = {
    {"CFV", "DEFAULT.CFV", kConfigurationTour, "sim"},
    {"CFP", "DEFAULT.CFP", kConfigurationTour, "sim"},
    {"CFF", "DEFAULT.CFF", kConfigurationTour, "sim"},
    {"ERR", "DEFAULT.ERR", kConfigurationTour, "sim"},
    {"DAT", "DEFAULT.DAT", kConfigurationTour, "sim"},
    {"INI", "DURNAX.INI", {kHelp, kInstruments, kSlowTraceSetUp, kDiagram, kLoadTrace}},
    {"TSS", "DURNAX.TSS", {kSlowTraceSetUp, kInstruments, kSlowTraceSetUp}},
    {"TSF", "DURNAX.TSF", {kFastTraceSetUp, kFastTraceSetUp}},
    {"TRC", "RUN.TRC", {kLoadTrace, kFileOperationsLoadTrace, kDiagram}},
    {"TIM", "RUN.TIM", {kLoadTrace, kDiagram}},
    {"PAR", "SET.PAR", {kLoadParameters, kParameterEditor}},
    {"MSK", "DURNAX.MSK", {kSlowTraceSetUp, kFastTraceSetUp, kDiagram, kLoadTrace}},
    {"HLP", "DURNAX.HLP", {kHelp, kDisplayEditor, kHelp, kDiagram, kHelp}},
};

const Kind* g_kind = nullptr;

const Kind& ThisKind() {
  return *g_kind;
}

std::string ReadSeed(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An intact project as the program writes it: the configuration read from the simulator
// and saved, with the shipped example's variables, which show instruments; a recorded
// trace. The file under test replaces its namesake.
ProgramRun BaseRun() {
  const std::filesystem::path corpus = DURNAX_FUZZ_CORPUS;
  ProgramRun run;
  run.files.emplace_back("DEFAULT.CFV", ReadSeed(DURNAX_FUZZ_EXAMPLE_CFV));
  for (const char* kind : {"CFP", "CFF", "ERR", "DAT"})
    run.files.emplace_back(std::string("DEFAULT.") + kind,
                           ReadSeed(corpus / kind / (std::string("DEFAULT.") + kind)));
  run.files.emplace_back("RUN.TRC", ReadSeed(corpus / "TRC" / "RUN.TRC"));
  run.link = ThisKind().link;
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string name = std::filesystem::path((*argv)[0]).filename().string();
  name = name.substr(0, name.find('_'));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Kind& k : kKinds)
    if (k.name == name) g_kind = &k;
  if (!g_kind) {
    std::cerr << (*argv)[0] << ": no file kind of that name\n";
    std::exit(2);
  }
  (void)argc;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ProgramRunner runner;
  static const ProgramRun base = BaseRun();
  ProgramRun run = base;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string name(ThisKind().fileName);
  std::erase_if(run.files, [&](const auto& f) { return f.first == name; });
  run.files.emplace_back(name, bytes);
  // One step of the walk per input, chosen by the input's hash: an execution stays short,
  // the mutations reach every step, and an input always takes the same one.
  const auto& steps = ThisKind().steps;
  run.script = std::string(steps[std::hash<std::string>{}(bytes) % steps.size()]) +
               std::string(kBack) + "key 0 Y\n";
  const RunResult r = runner.run(run);
  if (!r.scriptError.empty() || r.hung) {
    std::cerr << (r.hung ? "the program hung" : r.scriptError) << "\n" << r.screen;
    std::abort();
  }
  return 0;
}

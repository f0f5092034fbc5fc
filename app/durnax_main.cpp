// Program entry of the service tool: the command line, the machine and its frontend, then
// the program itself.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/access_code.h"
#include "app/command_line.h"
#include "app/durnax.h"
#include "app/frontend_choice.h"
#include "app/program.h"
#include "app/shell_jobs.h"
#include "config/project_name.h"
#include "platform/bytes/cp437.h"
#include "platform/bytes/long_option.h"
#include "platform/frontend/key_script.h"
#include "platform/frontend/screen_image.h"
#include "platform/frontend/terminal/terminal_frontend.h"
#include "platform/frontend/termination_signals.h"
#include "platform/pc/data_directories.h"
#include "platform/pc/machine.h"
#include "platform/pc/secret_file.h"
#include "platform/real6/number_text.h"
#include "sim/open_serial_backend.h"

// The window frontend is built only where SDL is installed.
#if defined(DURNAX_HAVE_SDL)
#include "platform/frontend/sdl/sdl_frontend.h"
#endif

namespace {

using namespace durnax;

// Exit status for a refused option or combination and for an unusable display or script file.
constexpr int kExitUsage = 2;
// Returned only by PrintAccessResponse, when the key file cannot be read or used.
constexpr int kExitKeyFile = 1;

// The statuses listed here must stay in step with kExitUsage, kExitKeyFile and what the program
// and the jobs return.
const char* kUsage =
    "Usage: durnax [OPTIONS] [PROJECT] [debug]\n"
    "Service tool for the vehicle drive converter. Run it in a project directory: the\n"
    "configuration files are read and written in the current directory.\n"
    "\n"
    "  PROJECT              project name, 1 to 8 letters, digits or $ - _ ~: the base name\n"
    "                       of the configuration files PROJECT.CFV, .CFP, .CFF, .ERR, .DAT.\n"
    "                       Without it the program first asks for a project: type a name\n"
    "                       or pick one of the directory's .CFP files (Tab), Enter opens it,\n"
    "                       Esc takes DEFAULT.\n"
    "  debug                keep the standard timer rate; the idle loop watches the link\n"
    "\n"
    "Options:\n"
    "  --ui sdl|term|headless  choose the display (default: a window when there is a\n"
    "                          display, else the terminal, else headless with --script)\n"
    "  --headless           same as --ui headless (needs --script)\n"
    "  --graphics sixel|kitty|symbols\n"
    "                       how the terminal shows the graphics screens (default: what\n"
    "                       the terminal answers it can show, else symbols)\n"
    "  --script FILE        type the keys of a key script (see README)\n"
    "  --virtual-time       run on a virtual clock that moves only while the program waits\n"
    "                       (the line is then the simulator or none, which is the default)\n"
    "  --xms KB             size of extended memory in KB (0 = no driver; default 16384)\n"
    "  --link LINE          converter link: a device path, tcp:HOST:PORT, sim,\n"
    "                       sim:KEY=VALUE,... (simulator options, see convsim --help)\n"
    "                       or none; default: the port of DURNAX.INI\n"
    "  --sim                same as --link sim (the built-in converter simulator)\n"
    "  --access-code CHALLENGE --access-key-file FILE\n"
    "                       print the response to the challenge that \"Parameter\n"
    "                       password\" shows, with the access key in FILE, and exit\n"
    "\n"
    "Jobs without a screen (with --link, or the port of DURNAX.INI; PROJECT as above):\n"
    "  --read-config        upload the converter's description and save the project's\n"
    "                       configuration files\n"
    "  --read-params FILE   save the converter's parameters in the parameter file FILE\n"
    "  --compare FILE       list the parameters whose values differ from FILE\n"
    "  --write-params FILE  list the differences; with --yes back the converter's\n"
    "                       parameters up, then write them with read-back\n"
    "  --yes                with --write-params: write\n"
    "  --export-csv FILE.TRC [--project NAME] [-o OUT.csv]\n"
    "                       the trace file as CSV (names, units and conversions of the\n"
    "                       project's files; no link needed), to OUT.csv or standard\n"
    "                       output\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Files in the project directory: DURNAX.INI (settings, optional), the configuration\n"
    "files above, DURNAX.HLP (help; the shipped one when absent).\n"
    "\n"
    "Exit status: 0 after Quit and every orderly end; 1 when --access-code cannot use its\n"
    "key file; 2 for a usage error (option, project name, link, display, script file); 3\n"
    "when a script's wait-text or expect-text fails; 128 + the signal number after SIGINT\n"
    "(130), SIGHUP (129) or SIGTERM (143).\n"
    "Jobs: 0 done (compare: no differences; write: all written); 1 compare: some\n"
    "differ, write: some not written (without --yes: some differ, nothing written); 2 a\n"
    "usage error (also a trace file that cannot be read); 4 no converter link, or the converter "
    "does not answer or stopped\n"
    "answering; 5 the file belongs to another software version; 6 a file cannot be read\n"
    "or written; 7 the backup before writing failed, nothing written.\n";

// Everything the command line sets: ParseOptions fills it, and CheckCombination checks it and may
// complete it. An empty `ui` means no display was named. `linkGiven` tells a named link from none,
// since `link` alone may stay empty.
struct Options {
  std::string ui;
  TerminalGraphics graphics = TerminalGraphics::kAutomatic;
  std::string script;
  std::string link;
  bool linkGiven = false;
  bool virtualTime = false;
  // Used when --xms is absent. ParseXmsKb accepts 0 to 65535.
  std::uint32_t xmsKb = 16384;
  // The words without a dash, in order. The first names the project, and any "debug" switches
  // debug mode.
  std::vector<std::string> programArgs;
  std::string accessChallenge;
  std::string accessKeyFile;
  // Its kind is kNone until a job option is seen. It also carries the job's file, --project, -o
  // and --yes.
  ShellJob job;
};

// Takes a job option; false after a message when a second job is named.
bool SetJob(Options& o, ShellJob::Kind kind, const char* file = "") {
  // A second job option is refused even when it repeats the first, as in --compare A --compare B.
  if (o.job.kind != ShellJob::Kind::kNone) {
    std::cerr << "durnax: one job at a time (--read-config, --read-params, --compare, "
                 "--write-params, --export-csv)\n";
    return false;
  }
  o.job.kind = kind;
  // kReadConfig passes no file, so the default empty text is stored.
  o.job.file = file;
  return true;
}

bool ParseXmsKb(const char* s, std::uint32_t& out) {
  std::uint32_t v = 0;
  // A null pointer or a value above 65535 is refused, and `out` keeps its old value.
  if (!s || !ParseDecimalInteger(s, v) || v > 65535) return false;
  out = v;
  return true;
}

// The options that take no value.
constexpr std::string_view kFlags[] = {"--help", "--version", "--headless", "--virtual-time",
                                       "--sim"};

// Returns -1 to go on, or an exit code. Every option with a value takes it as "--opt=value"
// or as the next argument, "--opt value".
int ParseOptions(int argc, char** argv, Options& o) {
  // The value lambda can advance i past the argument it consumes, so a value is never read as an
  // option: "--link sim" uses two slots.
  for (int i = 1; i < argc; ++i) {
    const LongOption option = SplitLongOption(argv[i]);
    const std::string& a = option.name;
    auto value = [&](const char* what) -> const char* {
      // An attached value is used only when it is not empty. "--script=" is refused rather than
      // taking the next argument.
      if (option.value) {
        if (!option.value->empty()) return option.value->c_str();
      } else if (i + 1 < argc) {
        return argv[++i];
      }
      // Reached when the attached value is empty or no argument follows. Each caller turns the
      // null into kExitUsage.
      std::cerr << "durnax: " << a << " needs " << what << "\n";
      return nullptr;
    };
    // A flag given a value is refused before it acts: "--sim=no" must not start the
    // simulator.
    if (option.value && std::find(std::begin(kFlags), std::end(kFlags), a) != std::end(kFlags)) {
      std::cerr << "durnax: " << a << " takes no value\nTry 'durnax --help'.\n";
      return kExitUsage;
    }
    // Help and version end parsing at once with status 0. Arguments after them are never looked
    // at, while those before them have already been checked.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "durnax 2.05\n";
      return 0;
    } else if (a == "--headless") {
      o.ui = "headless";
    } else if (a == "--ui") {
      const char* v = value("sdl, term or headless");
      if (!v) return kExitUsage;
      o.ui = v;
      // The value is stored before it is checked, but a refused one ends the program before it can
      // take effect.
      if (o.ui != "sdl" && o.ui != "term" && o.ui != "headless") {
        std::cerr << "durnax: --ui takes sdl, term or headless, not \"" << o.ui << "\"\n";
        return kExitUsage;
      }
    } else if (a == "--graphics") {
      const char* v = value("sixel, kitty or symbols");
      if (!v) return kExitUsage;
      // A false result means the word names none of the three kinds.
      auto graphics = ParseTerminalGraphics(v);
      if (!graphics) {
        std::cerr << "durnax: --graphics takes sixel, kitty or symbols, not \"" << v << "\"\n";
        return kExitUsage;
      }
      o.graphics = *graphics;
    } else if (a == "--script") {
      const char* v = value("a file name");
      if (!v) return kExitUsage;
      o.script = v;
    } else if (a == "--virtual-time") {
      o.virtualTime = true;
    } else if (a == "--xms") {
      const char* v = value("a size in KB");
      if (!v) return kExitUsage;
      if (!ParseXmsKb(v, o.xmsKb)) {
        std::cerr << "durnax: --xms takes a size in KB from 0 to 65535, not \"" << v << "\"\n";
        return kExitUsage;
      }
    } else if (a == "--link") {
      const char* v = value("a device path, tcp:HOST:PORT or sim");
      if (!v) return kExitUsage;
      // The line name is only stored here; CheckCombination validates it.
      o.link = v;
      o.linkGiven = true;
    } else if (a == "--access-code") {
      const char* v = value("the challenge");
      if (!v) return kExitUsage;
      // Kept as text, because PrintAccessResponse checks its length and range.
      o.accessChallenge = v;
    } else if (a == "--access-key-file") {
      const char* v = value("a file name");
      if (!v) return kExitUsage;
      o.accessKeyFile = v;
    } else if (a == "--sim") {
      // Same effect as --link sim. Whichever of the two comes last decides the line.
      o.link = "sim";
      o.linkGiven = true;
    } else if (a == "--read-config") {
      if (!SetJob(o, ShellJob::Kind::kReadConfig)) return kExitUsage;
    } else if (a == "--read-params" || a == "--compare" || a == "--write-params") {
      const char* v = value("a parameter file");
      if (!v) return kExitUsage;
      const ShellJob::Kind kind = a == "--read-params" ? ShellJob::Kind::kReadParams
                                  : a == "--compare"   ? ShellJob::Kind::kCompare
                                                       : ShellJob::Kind::kWriteParams;
      if (!SetJob(o, kind, v)) return kExitUsage;
    } else if (a == "--export-csv") {
      const char* v = value("a trace file");
      // A missing file and a second job both give kExitUsage.
      if (!v || !SetJob(o, ShellJob::Kind::kExportCsv, v)) return kExitUsage;
    } else if (a == "--project") {
      const char* v = value("a project name");
      if (!v) return kExitUsage;
      // Allowed only with --export-csv. CheckCombination refuses it otherwise and checks the name.
      o.job.project = v;
    } else if (a == "-o" || a == "--output") {
      const char* v = value("a file name");
      if (!v) return kExitUsage;
      o.job.output = v;
    } else if (a == "--yes") {
      o.job.yes = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      std::cerr << "durnax: unknown option " << a << "\nTry 'durnax --help'.\n";
      return kExitUsage;
    } else {
      o.programArgs.push_back(a);
    }
  }
  // -1 is never an exit status, so main takes any value of 0 or more as the status to end with.
  return -1;
}

// Checks that the options fit together; false after a message.
bool CheckCombination(Options& o) {
  // Each check prints its reason, and the first failure ends the checking.
  if (o.job.yes && o.job.kind != ShellJob::Kind::kWriteParams) {
    std::cerr << "durnax: --yes goes with --write-params\n";
    return false;
  }
  if ((!o.job.project.empty() || !o.job.output.empty()) &&
      o.job.kind != ShellJob::Kind::kExportCsv) {
    std::cerr << "durnax: --project and -o go with --export-csv\n";
    return false;
  }
  // An empty problem text means the name is acceptable.
  if (!o.job.project.empty() && !ProjectNameProblem(o.job.project).empty()) {
    std::cerr << "durnax: --project: " << ProjectNameProblem(o.job.project) << "\n";
    return false;
  }
  // RunJobWithoutScreen builds its own plain frontend and uses neither the display choice nor a
  // script, so both are refused with a job.
  if (o.job.kind != ShellJob::Kind::kNone && (!o.ui.empty() || !o.script.empty())) {
    std::cerr << "durnax: a job runs without a screen: no --ui, --headless or --script\n";
    return false;
  }
  if (o.linkGiven) {
    std::string error;
    // Only a link that was named is checked here.
    if (!CheckLineName(o.link, error)) {
      std::cerr << "durnax: --link: " << error << "\n";
      return false;
    }
  }
  if (o.virtualTime) {
    // The converter at the far end of a real line lives in real time: the program's clock
    // racing ahead would flood it with commands and judge its silence wrongly.
    if (o.linkGiven && IsRealTimeLine(o.link)) {
      std::cerr << "durnax: --virtual-time works only with --link sim or none, not with the "
                   "real line \""
                << o.link << "\"\n";
      return false;
    }
    // Without --link, virtual time runs with no line. This write is why `o` is not const.
    if (!o.linkGiven) o.link = "none";
  }
  if (!o.programArgs.empty()) {
    // The name is checked as ParseCommandLine will use it: cut to eight characters, with "debug"
    // taken as DEFAULT, so "debug" alone passes.
    const std::string name = ProjectNameArgument(o.programArgs[0]);
    if (std::string problem = ProjectNameProblem(name); !problem.empty()) {
      std::cerr << "durnax: invalid project name \"" << name << "\": " << problem << "\n";
      return false;
    }
  }
  return true;
}

// The service desk's side of the access code: the response to a challenge, printed alone
// on standard output. Returns the exit status.
int PrintAccessResponse(const Options& o) {
  std::uint32_t challenge = 0;
  // main calls this when either option is present and before CheckCombination. Other options are
  // therefore ignored, and one of the pair alone is a usage error.
  if (o.accessChallenge.empty() || o.accessKeyFile.empty()) {
    std::cerr << "durnax: --access-code and --access-key-file go together\n";
    return kExitUsage;
  }
  // The length test comes first: "00042" is accepted as 42, but "000042" is refused.
  if (o.accessChallenge.size() > 5 || !ParseDecimalInteger(o.accessChallenge, challenge) ||
      challenge >= kAccessChallenges) {
    std::cerr << "durnax: the challenge is a number from 0 to 99999, not \"" << o.accessChallenge
              << "\"\n";
    return kExitUsage;
  }
  std::vector<unsigned char> bytes;
  std::string error;
  // The file name serves both as the path to open and as the name in messages.
  if (!ReadSecretFile(o.accessKeyFile, o.accessKeyFile, kAccessKeyMinBytes, kAccessKeyMaxBytes,
                      bytes, error)) {
    std::cerr << "durnax: access key file " << o.accessKeyFile << ": " << error << "\n";
    return kExitKeyFile;
  }
  // The key object wipes its bytes when the function ends, and Set has already emptied the local
  // vector.
  AccessKey key;
  key.Set(bytes);
  // Printed padded, as the program shows codes: a response of 42 prints as 00042.
  std::cout << AccessCodeText(AccessResponse(key.Bytes(), challenge)) << "\n";
  return 0;
}

// A build without SDL never reports a display, so there the default choice never plans a window.
bool DisplayThere() {
#if defined(DURNAX_HAVE_SDL)
  return DisplayAvailable();
#else
  return false;
#endif
}

// The display the program runs on, or nothing after a message.
std::unique_ptr<Frontend> ChooseFrontend(const Options& o) {
  const bool haveScript = !o.script.empty();
  // Only the default choice asks whether a display is there: the question starts SDL.
  const bool display = o.ui.empty() && DisplayThere();
  // PlanFrontend gives the kinds to try in order, or no candidates together with the text of why.
  const FrontendPlan plan = PlanFrontend(o.ui, haveScript, display, TerminalAvailable());
  if (plan.candidates.empty()) {
    std::cerr << "durnax: " << plan.refusal << "\n";
    return nullptr;
  }
  // Candidates are tried in order. A window or terminal that fails to start prints its reason, and
  // the next kind is tried.
  for (FrontendKind kind : plan.candidates) {
    std::string error;
    switch (kind) {
      case FrontendKind::kWindow:
#if defined(DURNAX_HAVE_SDL)
        if (auto f = MakeSdlFrontend(&error)) return f;
        std::cerr << "durnax: no window: " << error << "\n";
#else
        std::cerr << "durnax: this build has no window support\n";
#endif
        break;
      case FrontendKind::kTerminal:
        if (auto f = MakeTerminalFrontend(&error, o.graphics)) return f;
        std::cerr << "durnax: no terminal: " << error << "\n";
        break;
      case FrontendKind::kHeadless:
        // The plain base Frontend needs no setup, so the headless choice ends the search.
        return std::make_unique<Frontend>();
    }
  }
  // Reached only when every candidate failed.
  std::cerr << "durnax: " << NoFrontendMessage(o.ui, haveScript) << "\n";
  return nullptr;
}

std::vector<std::string> DataDirectories() {
  std::vector<std::string> dirs;
  // The machine options take the directories as strings.
  for (const auto& dir : ShippedDataDirectories()) dirs.push_back(dir.string());
  return dirs;
}

MachineOptions MachineOptionsFor(const Options& o) {
  MachineOptions mo;
  mo.clockMode = o.virtualTime ? Clock::Mode::Virtual : Clock::Mode::Real;
  mo.xmsKb = o.xmsKb;
  // The configuration files are read and written in the process's working directory, as the usage
  // text states.
  mo.currentDirectory = ".";
  mo.dataDirectories = DataDirectories();
  return mo;
}

// A job leaves the terminal as it is: the plain frontend shows nothing and reads nothing.
int RunJobWithoutScreen(const Options& o) {
  // The handlers are installed and the plain frontend is wrapped by HaltOnTerminationSignals
  // before the machine takes it.
  InstallTerminationSignals();
  std::unique_ptr<Frontend> frontend = HaltOnTerminationSignals(std::make_unique<Frontend>());
  // The machine gets a raw pointer. `frontend` is declared first, so it is destroyed after the
  // machine.
  Machine machine(MachineOptionsFor(o), frontend.get());
  Durnax program(machine, o.programArgs);
  // `link` is empty unless --link or --sim was given, or virtual time set it to "none".
  program.link.linkOverride = o.link;
  return RunShellJob(program, o.job, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Parse errors, help and version leave here with their status.
  if (int code = ParseOptions(argc, argv, options); code >= 0) return code;
  // The access-code path runs before CheckCombination.
  if (!options.accessChallenge.empty() || !options.accessKeyFile.empty())
    return PrintAccessResponse(options);
  if (!CheckCombination(options)) return kExitUsage;

  // A job needs no key script and no display, so it leaves before either is set up.
  if (options.job.kind != ShellJob::Kind::kNone) return RunJobWithoutScreen(options);

  // Declared outside the if so that it outlives the machine that receives its address below.
  KeyScript script;
  if (!options.script.empty()) {
    std::string error;
    if (!script.load(options.script, error)) {
      std::cerr << "durnax: " << error << "\n";
      return kExitUsage;
    }
    // Lets the script save a PNG image of the screen, rendered from the machine's video state.
    script.writePng = [](Machine& m, const std::string& path, std::string& why) {
      return WritePng(path, RenderScreen(m.video, m.vga), &why);
    };
  }

  const MachineOptions mo = MachineOptionsFor(options);

  // The display is chosen only after the script file has loaded, so a bad script is reported
  // before any window opens.
  std::unique_ptr<Frontend> frontend = ChooseFrontend(options);
  if (!frontend) return kExitUsage;
  // The handlers are installed after the frontend exists, and the wrapped frontend is what the
  // machine receives.
  InstallTerminationSignals();
  frontend = HaltOnTerminationSignals(std::move(frontend));
  Machine machine(mo, frontend.get());
  if (!options.script.empty()) machine.setScript(&script);

  Durnax program(machine, options.programArgs);
  program.link.linkOverride = options.link;
  program.link.keyScriptRun = !options.script.empty();
  // The program runs between the frontend's start and stop, and the final messages are printed
  // only after stop.
  machine.frontend().start(machine);
  int code = RunProgram(program);
  machine.frontend().stop(machine);
  // Messages kept in CP437 are converted to UTF-8 for the host's standard error.
  for (const auto& line : program.finalMessages) std::cerr << Cp437ToUtf8(line) << "\n";
  // RunProgram's status is returned unchanged as the exit status.
  return code;
}

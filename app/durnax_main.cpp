// Program entry of the service tool: the command line, the machine and its frontend, then
// the program itself.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/durnax.h"
#include "app/program.h"
#include "platform/cp437.h"
#include "platform/data_directories.h"
#include "platform/key_script.h"
#include "platform/machine.h"

#if __has_include("platform/terminal/terminal_frontend.h")
#include "platform/terminal/terminal_frontend.h"
#define DURNAX_HAVE_TERMINAL 1
#endif
#if defined(DURNAX_HAVE_SDL) && __has_include("platform/sdl/sdl_frontend.h")
#include "platform/sdl/sdl_frontend.h"
#define DURNAX_HAVE_WINDOW 1
#endif
#if __has_include("platform/screen_image.h")
#include "platform/screen_image.h"
#define DURNAX_HAVE_SCREEN_IMAGE 1
#endif

namespace {

using namespace durnax;

constexpr int kExitUsage = 2;

const char* kUsage =
    "Usage: durnax [OPTIONS] [PROJECT] [debug]\n"
    "Service tool for the vehicle drive converter.\n"
    "\n"
    "  PROJECT              project name (configuration files PROJECT.CFV, .CFP, ...)\n"
    "  debug                keep the standard timer rate; the idle loop watches the link\n"
    "\n"
    "Options:\n"
    "  --ui sdl|term|headless  choose the display (default: window if a display is\n"
    "                          available, else the terminal, else headless)\n"
    "  --headless           same as --ui headless\n"
    "  --script FILE        type the keys of a key script (see README)\n"
    "  --virtual-time       run on a virtual clock that moves only while the program waits\n"
    "  --xms KB             size of extended memory in KB (0 = no driver; default 16384)\n"
    "  --link SPEC          converter link: a device path, tcp:HOST:PORT, sim,\n"
    "                       sim:KEY=VALUE,... (simulator options, see convsim --help)\n"
    "                       or none\n"
    "  --sim                same as --link sim (the built-in converter simulator)\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n";

struct Options {
  std::string ui;
  std::string script;
  std::string link;
  bool virtualTime = false;
  std::uint32_t xmsKb = 16384;
  std::vector<std::string> programArgs;
};

bool ParseUnsigned(const char* s, std::uint32_t& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 10);
  if (*end != '\0' || v > 65535 || s[0] == '-') return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

// Returns -1 to go on, or an exit code.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "durnax: " << a << " needs " << what << "\n";
        return nullptr;
      }
      return argv[++i];
    };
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
      if (o.ui != "sdl" && o.ui != "term" && o.ui != "headless") {
        std::cerr << "durnax: --ui takes sdl, term or headless, not \"" << o.ui << "\"\n";
        return kExitUsage;
      }
    } else if (a == "--script") {
      const char* v = value("a file name");
      if (!v) return kExitUsage;
      o.script = v;
    } else if (a == "--virtual-time") {
      o.virtualTime = true;
    } else if (a == "--xms") {
      const char* v = value("a size in KB");
      if (!v) return kExitUsage;
      if (!ParseUnsigned(v, o.xmsKb)) {
        std::cerr << "durnax: --xms takes a size in KB from 0 to 65535, not \"" << v << "\"\n";
        return kExitUsage;
      }
    } else if (a == "--link") {
      const char* v = value("a device path, tcp:HOST:PORT or sim");
      if (!v) return kExitUsage;
      o.link = v;
    } else if (a == "--sim") {
      o.link = "sim";
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      std::cerr << "durnax: unknown option " << a << "\nTry 'durnax --help'.\n";
      return kExitUsage;
    } else {
      o.programArgs.push_back(a);
    }
  }
  return -1;
}

std::unique_ptr<Frontend> ChooseFrontend(const Options& o) {
  std::string error;
  std::string ui = o.ui;
#if defined(DURNAX_HAVE_WINDOW)
  if (ui == "sdl" || (ui.empty() && DisplayAvailable())) {
    if (auto f = MakeSdlFrontend(&error)) return f;
    if (ui == "sdl") std::cerr << "durnax: no window: " << error << "\n";
  }
#else
  if (ui == "sdl") std::cerr << "durnax: this build has no window support\n";
#endif
#if defined(DURNAX_HAVE_TERMINAL)
  if (ui == "term" || (ui.empty() || ui == "sdl")) {
    if (auto f = MakeTerminalFrontend(&error)) return f;
    if (ui == "term") std::cerr << "durnax: no terminal: " << error << "\n";
  }
#endif
  if (ui != "headless")
    std::cerr << "durnax: no display and no terminal available; running headless\n";
  return std::make_unique<Frontend>();
}

std::vector<std::string> DataDirectories() {
  std::vector<std::string> dirs;
  for (const auto& dir : ShippedDataDirectories()) dirs.push_back(dir.string());
  return dirs;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int code = ParseOptions(argc, argv, options); code >= 0) return code;

  KeyScript script;
  if (!options.script.empty()) {
    std::string error;
    if (!script.load(options.script, error)) {
      std::cerr << "durnax: " << error << "\n";
      return kExitUsage;
    }
#if defined(DURNAX_HAVE_SCREEN_IMAGE)
    script.writePng = [](Machine& m, const std::string& path, std::string& error) {
      return WritePng(path, RenderScreen(m.video, m.vga), &error);
    };
#endif
  }

  MachineOptions mo;
  mo.clockMode = options.virtualTime ? Clock::Mode::Virtual : Clock::Mode::Real;
  mo.xmsKb = options.xmsKb;
  mo.currentDirectory = ".";
  mo.dataDirectories = DataDirectories();

  std::unique_ptr<Frontend> frontend = ChooseFrontend(options);
  Machine machine(mo, frontend.get());
  if (!options.script.empty()) machine.setScript(&script);

  Durnax program(machine, options.programArgs);
  program.link.linkOverride = options.link;
  machine.frontend().start(machine);
  int code = RunProgram(program);
  machine.frontend().stop(machine);
  for (const auto& line : program.app.finalMessages) std::cerr << Cp437ToUtf8(line) << "\n";
  return code;
}

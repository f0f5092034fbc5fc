// The built program in a real terminal (tmux) and in a real window (Xvfb), driven and read
// from outside as a person would see it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "sim/drive_model.h"
#include "tests/harness/command_output.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Capture(const std::string& command) {
  return durnax::testing::RunCommand(command).output;
}

using durnax::testing::ReadFile;

class FrontendEndToEnd : public ::testing::Test {
 protected:
  durnax::testing::TempDir dir_{"frontend"};
};

class TmuxSession {
 public:
  explicit TmuxSession(const std::string& command, int columns = 80, int rows = 25)
      : tmux_("tmux -L durnax-test-" + std::to_string(::getpid()) + " ") {
    std::system((tmux_ + "kill-server >/dev/null 2>&1").c_str());
    std::string cmd = tmux_ + "-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
                      std::to_string(rows) + " \"" + command + "\"";
    started_ = std::system(cmd.c_str()) == 0;
  }
  ~TmuxSession() { std::system((tmux_ + "kill-server >/dev/null 2>&1").c_str()); }
  bool started() const { return started_; }
  void keys(const std::string& names) { std::system((tmux_ + "send-keys " + names).c_str()); }
  std::string screen() { return Capture(tmux_ + "capture-pane -p"); }
  std::string query(const std::string& format) {
    return Capture(tmux_ + "display-message -p '" + format + "'");
  }
  // Waits until the screen shows `text`.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // Waits until the screen no longer shows `text`.
  bool waitWithout(const std::string& text, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  std::string tmux_;
  bool started_ = false;
};

TEST_F(FrontendEndToEnd, TerminalShowsTheMainMenuTakesKeysAndIsRestored) {
  if (!HaveCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  // A DISPLAY with no X server behind it is no display: the terminal takes over.
  std::string command = "cd '" + dir_.path().string() + "' && TERM=xterm-256color DISPLAY=:77 '" +
                        DURNAX_BINARY +
                        "' --link none DEFAULT; echo EXIT=$?; stty -a | tr -s ' ;' '\\n\\n' | "
                        "grep -x -e icanon -e echo | tr '\\n' ' '; echo; sleep 60";
  TmuxSession tmux(command);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.waitFor("Main Menu")) << tmux.screen();
  std::string menu = tmux.screen();
  EXPECT_NE(menu.find("┌"), std::string::npos) << menu;
  EXPECT_NE(menu.find("│  0  Quit DURNAX"), std::string::npos) << menu;
  EXPECT_EQ(tmux.query("#{alternate_on}"), "1\n");

  // F10 opens help over the menu and Esc closes it again.
  tmux.keys("F10");
  ASSERT_TRUE(tmux.waitFor("Infobox")) << tmux.screen();
  tmux.keys("Escape");
  std::this_thread::sleep_for(300ms);
  // Down moves the bar; Esc asks to quit; the answer y ends the program.
  tmux.keys("Down");
  std::this_thread::sleep_for(300ms);
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor("Quit DURNAX?  <Y> <N>")) << tmux.screen();
  tmux.keys("y");
  ASSERT_TRUE(tmux.waitFor("EXIT=0")) << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("icanon echo")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on} #{cursor_flag}"), "0 1\n");
}

TEST_F(FrontendEndToEnd, TerminalIsRestoredOnSigterm) {
  if (!HaveCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  std::ofstream(dir_ / "run.sh")
      << "cd '" << dir_.path().string() << "'\n"
      << "sh -c 'echo $$ >pid.txt; exec \"$0\" --ui term --link none DEFAULT' '" << DURNAX_BINARY
      << "'\n"
      << "echo EXIT=$?\n"
      << "stty -a | tr -s ' ;' '\\n\\n' | grep -x -e icanon -e echo "
         "| tr '\\n' ' '; echo\nsleep 60\n";
  TmuxSession tmux("sh '" + (dir_ / "run.sh").string() + "'");
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.waitFor("Main Menu")) << tmux.screen();
  pid_t pid = std::stoi(ReadFile(dir_ / "pid.txt"));
  ASSERT_GT(pid, 1);
  ::kill(pid, SIGTERM);
  ASSERT_TRUE(tmux.waitFor("EXIT=143")) << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("icanon echo")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on} #{cursor_flag}"), "0 1\n");
}

// A kill ends the program through its exit handler with the status a shell gives a process
// ended by that signal, so that scripts can tell it from a quit.
TEST_F(FrontendEndToEnd, TerminationSignalsEndWith128PlusTheSignal) {
  // The script says when the program runs its main loop, then waits.
  std::ofstream(dir_ / "s.txt") << "wait-text \"Main Menu\"\ndump ready.txt\nwait 120s\n";
  for (int sig : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    fs::remove(dir_ / "ready.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.path().c_str()) != 0) ::_exit(126);
      std::freopen("/dev/null", "r", stdin);
      std::freopen("err.txt", "w", stderr);
      ::execl(DURNAX_BINARY, DURNAX_BINARY, "--headless", "--link", "none", "--script", "s.txt",
              "DEFAULT", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    auto end = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(dir_ / "ready.txt") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(50ms);
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // An exit of its own, not the signal's default action (after which a shell would show
    // the same number).
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile(dir_ / "err.txt");
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
  }
}

// The window under a virtual X server of 2000x1300 pixels: it opens at three times the
// screen's 640x400 (the largest whole multiple that fits), says nothing on standard error
// (no sound card here), and what it shows, read back from it, is the picture the headless
// "png" command writes for the same screen.
TEST_F(FrontendEndToEnd, WindowOpensLargeAndQuietAndShowsTheHeadlessPicture) {
  if (!HaveCommand("xvfb-run") || !HaveCommand("xauth")) GTEST_SKIP() << "Xvfb is not installed";
  std::ofstream(dir_ / "s.txt") << "wait-text \"Main Menu\"\nwait 1s\npng script.png\nwait 4s\n";
  std::ofstream(dir_ / "run.sh")
      << "cd '" << dir_.path().string() << "'\n"
      << "DURNAX_WINDOW_SHOT=window.png xvfb-run -a -s '-screen 0 2000x1300x24' sh -c '\n"
      << "  \"$0\" --ui sdl --link none --script s.txt DEFAULT </dev/null >out.txt 2>err.txt &\n"
      << "  p=$!\n"
      << "  while kill -0 $p 2>/dev/null; do\n"
      << "    xwininfo -name DURNAX >win.txt 2>/dev/null && break; sleep 0.1\n"
      << "  done\n"
      << "  wait $p; echo $? >done.txt' '" << DURNAX_BINARY << "'\n";
  std::string window, script;
  // xvfb-run -a can lose the race for a display number to another X server starting at the
  // same moment; the program then finds no X server and says so.
  for (int attempt = 0; attempt < 3; ++attempt) {
    for (const char* f : {"script.png", "window.png", "done.txt", "err.txt", "win.txt"})
      fs::remove(dir_ / f);
    ASSERT_EQ(std::system(("sh '" + (dir_ / "run.sh").string() + "' &").c_str()), 0);
    auto end = std::chrono::steady_clock::now() + 40s;
    while (!fs::exists(dir_ / "script.png") && !fs::exists(dir_ / "done.txt") &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(100ms);
    // The program is still showing the same screen for a few seconds.
    std::this_thread::sleep_for(1s);
    window = ReadFile(dir_ / "window.png");
    script = ReadFile(dir_ / "script.png");
    while (!fs::exists(dir_ / "done.txt") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(100ms);
    if (ReadFile(dir_ / "err.txt").find("shows no window") == std::string::npos) break;
  }
  if (ReadFile(dir_ / "err.txt").find("no window support") != std::string::npos)
    GTEST_SKIP() << "the build has no window support";
  ASSERT_FALSE(script.empty()) << ReadFile(dir_ / "err.txt");
  EXPECT_EQ(ReadFile(dir_ / "done.txt"), "0\n");
  EXPECT_EQ(ReadFile(dir_ / "err.txt"), "");
  const std::string geometry = ReadFile(dir_ / "win.txt");
  EXPECT_NE(geometry.find("Width: 1920\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Height: 1200\n"), std::string::npos) << geometry;
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(window == script) << "the window differs from the headless picture";
}

// The pane as lines of characters (UTF-8 symbols count as one).
std::vector<std::u32string> PaneLines(const std::string& text) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < text.size(); ++k) c = c << 6 | (text[i + k] & 0x3F);
    i += n;
    if (c == U'\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

std::u32string Wide(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

struct NumberAt {
  std::size_t first, last;  // columns
  double value;
};

// The numbers of a line.
std::vector<NumberAt> NumbersIn(const std::u32string& line) {
  auto digit = [&](std::size_t k) { return k < line.size() && line[k] >= U'0' && line[k] <= U'9'; };
  std::vector<NumberAt> numbers;
  for (std::size_t c = 0; c < line.size(); ++c) {
    const bool sign = line[c] == U'-' && digit(c + 1);
    if (!digit(c) && !sign) continue;
    std::string text(1, static_cast<char>(line[c]));
    std::size_t k = c + 1;
    for (; digit(k) || (k < line.size() && line[k] == U'.' && digit(k + 1)); ++k)
      text += static_cast<char>(line[k]);
    numbers.push_back({c, k - 1, std::stod(text)});
    c = k;
  }
  return numbers;
}

// The first number of the line that starts in columns [from, to).
std::optional<double> NumberIn(const std::u32string& line, std::size_t from, std::size_t to) {
  for (const NumberAt& n : NumbersIn(line))
    if (n.first >= from && n.first < to) return n.value;
  return std::nullopt;
}

// The number shown under a name: in the first of the three rows below it that has one near
// its columns, the one whose middle is closest to the name's.
std::optional<double> NumberUnder(const std::vector<std::u32string>& lines,
                                  const std::string& name) {
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const std::size_t at = lines[r].find(Wide(name));
    if (at == std::u32string::npos) continue;
    const double middle = at + (name.size() - 1) / 2.0;
    for (std::size_t below = r + 1; below < std::min(lines.size(), r + 4); ++below) {
      std::optional<double> best;
      double distance = 8;
      for (const NumberAt& n : NumbersIn(lines[below]))
        if (const double d = std::fabs((n.first + n.last) / 2.0 - middle); d < distance)
          best = n.value, distance = d;
      if (best) return best;
    }
  }
  return std::nullopt;
}

// Whether the converter's signal took a value within `tolerance` of `shown` at some time
// between `from` and `to` seconds after it started.
bool SignalShowed(durnax::sim::Signal signal, double scale, double shift, double shown, double from,
                  double to, double tolerance) {
  for (double t = std::max(0.0, from); t <= to; t += 0.005)
    if (std::fabs(durnax::sim::SignalValue(signal, t) * scale + shift - shown) <= tolerance)
      return true;
  return false;
}

// The graphics screens in a terminal without pictures (tmux answers no picture protocol):
// symbols, with the screens' texts as characters that capture-pane reads back. The values
// of the instrument display are those the simulator had while the screen was shown.
TEST_F(FrontendEndToEnd, GraphicsScreensInATerminalShowTheirTextsAsText) {
  if (!HaveCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  fs::copy_file(fs::path(DURNAX_GENERATED_DATA_DIR) / "examples/DEFAULT.CFV",
                dir_.path() / "DEFAULT.CFV", fs::copy_options::overwrite_existing);
  // The full access level: the customer level hides some of the boxes read back below.
  std::ofstream(dir_ / "DURNAX.INI") << "BAUDRATE 115200\nUSER SUPERUSER\n";
  using durnax::sim::Signal;
  using durnax::sim::SignalValue;
  // Each with the step of its format in data/sim: the converter sends whole steps.
  const struct {
    const char* name;  // as the value box shows it
    Signal signal;
    double scale, shift, step;
  } boxes[] = {
      {"UPTIME", Signal::Counter, 1, 0, 1},          {"T_AMBIEN", Signal::AmbientTemp, 1, 0, 0.5},
      {"T_HEATSI", Signal::HeatsinkTemp, 1, 0, 0.1}, {"U_DC", Signal::LinkVoltage, 1, 0, 0.01},
      {"TEST_SIN", Signal::Sine, 1000, 1000, 1},     {"ACCEL", Signal::Acceleration, 1, 0, 0.001},
      {"P_MECH", Signal::Power, 1, 0, 0.01},         {"F_STATOR", Signal::Frequency, 1, 0, 0.1},
  };
  const char* otherBoxes[] = {"BRAKE_PE", "TORQUE_R", "I_D",      "I_Q",      "I_BAT", "DRIVE_ST",
                              "MODULATI", "TEST_RAM", "N_MOTOR_", "I_PHASE_", "U_D",   "U_Q",
                              "I_LIMIT",  "T_LIMIT",  "P_BAT",    "SLIP",     "FLUX",  "U_AUX"};
  for (auto [columns, rows] : {std::pair{160, 50}, std::pair{80, 25}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    const std::string command = "cd '" + dir_.path().string() +
                                "' && TERM=xterm-256color DISPLAY= '" + DURNAX_BINARY +
                                "' --ui term --link sim:baud=115200 DEFAULT; sleep 60";
    const auto launched = std::chrono::steady_clock::now();
    TmuxSession tmux(command, columns, rows);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitFor("SW: <VCSW", 60s)) << tmux.screen();
    tmux.keys("4");
    ASSERT_TRUE(tmux.waitFor("UPTIME")) << tmux.screen();
    std::this_thread::sleep_for(1500ms);
    const double before =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    const std::string display = tmux.screen();
    const double after =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    const auto lines = PaneLines(display);
    for (const auto& box : boxes) {
      SCOPED_TRACE(box.name);
      const auto value = NumberUnder(lines, box.name);
      ASSERT_TRUE(value) << display;
      // Sent in whole steps of its format, shown with four significant digits, from a frame
      // at most a second old; the converter started after the program.
      const double tolerance = box.step / 2 + std::max(0.01, std::fabs(*value) * 0.001) + 0.5e-2;
      EXPECT_TRUE(SignalShowed(box.signal, box.scale, box.shift, *value, before - 4.0 - 3.0, after,
                               box.signal == Signal::Counter ? 0.5 : tolerance))
          << *value << " at " << before << " s\n"
          << display;
    }
    for (const char* name : otherBoxes)
      EXPECT_TRUE(NumberUnder(lines, name)) << name << "\n" << display;
    EXPECT_NE(display.find("State Info"), std::string::npos) << display;

    // T records the values in the trace store for the diagram.
    tmux.keys("t");
    std::this_thread::sleep_for(3s);
    tmux.keys("t");
    std::this_thread::sleep_for(300ms);
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitFor("Main Menu")) << tmux.screen();

    // The controller load: each level's name, and its maximum load beside it as the
    // simulator makes it (its load at rest, up to half as much again in bursts).
    tmux.keys("9");
    ASSERT_TRUE(tmux.waitFor("Controller Load")) << tmux.screen();
    tmux.keys("3");
    ASSERT_TRUE(tmux.waitFor("max.load")) << tmux.screen();
    std::this_thread::sleep_for(2s);
    const std::string load = tmux.screen();
    const auto loadLines = PaneLines(load);
    const struct {
      const char* name;
      double atRest;
    } levels[] = {{"feed forward", 8.0}, {"current contr(SVM)", 22.0},
                  {"speed (edge)", 4.0}, {"speed (timer)", 3.0},
                  {"CSW 1ms", 6.0},      {"VCSW 1ms", 5.0},
                  {"CSW 10ms", 4.0},     {"VCSW 10ms", 3.0},
                  {"CSW 100ms", 2.0},    {"VCSW 100ms", 1.5},
                  {"DURNAX", 2.5}};
    for (const auto& level : levels) {
      SCOPED_TRACE(level.name);
      const auto row = std::find_if(loadLines.begin(), loadLines.end(), [&](const auto& l) {
        return l.find(Wide(level.name)) != std::u32string::npos;
      });
      ASSERT_NE(row, loadLines.end()) << load;
      const std::size_t from = row->size() > 14 ? row->size() - 14 : 0;
      const auto maximum = NumberIn(*row, from, row->size());
      ASSERT_TRUE(maximum) << load;
      // The controller's own level carries the load query itself; the current controller
      // follows the torque.
      const double extra = level.atRest == 2.5 ? 1.5 : 0.0;
      double torque = 0;
      for (double t = 0; level.atRest == 22.0 && t < durnax::sim::kDriveCycleSeconds; t += 0.01)
        torque = std::max(torque, 0.02 * std::fabs(SignalValue(Signal::TorqueActual, t)));
      EXPECT_GE(*maximum, level.atRest * 0.88 + extra - 0.1) << load;
      EXPECT_LE(*maximum, level.atRest * 1.5 * 1.12 + extra + torque + 0.1) << load;
    }
    // Back through the utility menu, whose box stands over the main menu's: each Esc once
    // the screen it leaves has gone. A menu takes an Esc as leaving only after its first
    // five clock ticks (an Esc sooner moves the bar to item 0), so the test waits them out.
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitWithout("max.load")) << tmux.screen();
    ASSERT_TRUE(tmux.waitFor("Controller Load")) << tmux.screen();
    std::this_thread::sleep_for(600ms);
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitWithout("Controller Load")) << tmux.screen();
    ASSERT_TRUE(tmux.waitFor("Main Menu")) << tmux.screen();

    // The diagram opens on what the display recorded: its buttons as text, and the curves'
    // legends, each a variable the converter defines with its unit (a curve that crosses a
    // legend may hide the start of its name: what stays is the end of a defined name).
    tmux.keys("6");
    ASSERT_TRUE(tmux.waitFor("Measure", 30s)) << tmux.screen();
    std::this_thread::sleep_for(500ms);
    const std::string diagram = tmux.screen();
    for (const char* text : {"Change", "Opt_y"})
      EXPECT_NE(diagram.find(text), std::string::npos) << text << "\n" << diagram;
    const std::string defined = ReadFile(fs::path(DURNAX_SOURCE_DIR) / "data/sim/variables.def");
    int legends = 0;
    const std::regex legend("([A-Z][A-Z0-9_]{2,}) \\[[^\\]]+\\]");
    for (auto m = std::sregex_iterator(diagram.begin(), diagram.end(), legend);
         m != std::sregex_iterator(); ++m, ++legends)
      EXPECT_NE(defined.find((*m)[1].str() + "$"), std::string::npos) << (*m)[1] << "\n" << diagram;
    EXPECT_GE(legends, columns == 160 ? 4 : 1) << diagram;
    tmux.keys("Escape");
    std::this_thread::sleep_for(500ms);
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitFor("Main Menu")) << tmux.screen();
  }
}
}  // namespace

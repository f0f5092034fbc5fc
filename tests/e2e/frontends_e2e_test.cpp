// The built program in a real terminal (tmux) and in a real window (Xvfb), driven and read
// from outside as a person would see it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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
  explicit TmuxSession(const std::string& command)
      : tmux_("tmux -L durnax-test-" + std::to_string(::getpid()) + " ") {
    std::system((tmux_ + "kill-server >/dev/null 2>&1").c_str());
    std::string cmd = tmux_ + "-f /dev/null new-session -d -x 80 -y 25 \"" + command + "\"";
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

}  // namespace

// Runs the built program with key scripts, as a user of scripts would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out, err;
};

class HeadlessScript : public ::testing::Test {
 protected:
  RunResult run(const std::string& script, const std::string& options = "--virtual-time DEFAULT") {
    std::ofstream(dir_ / "s.txt") << script;
    return execute("cd '" + dir_.path().string() + "' && '" + DURNAX_BINARY +
                   "' --headless --script s.txt " + options + " >out.txt 2>err.txt");
  }
  // The program with exactly these arguments, standard input and output not a terminal,
  // after the environment assignments `env` ("DISPLAY=:77", "-u DISPLAY").
  RunResult runBare(const std::string& arguments, const std::string& env = "-u DISPLAY") {
    std::ofstream(dir_ / "s.txt") << "wait-text \"Main Menu\"\n";
    return execute("cd '" + dir_.path().string() + "' && env -u WAYLAND_DISPLAY " + env + " '" +
                   DURNAX_BINARY + "' " + arguments + " </dev/null >out.txt 2>err.txt");
  }
  // Runs a shell command that leaves the program's output in out.txt and err.txt.
  RunResult execute(const std::string& command) {
    RunResult r;
    int st = std::system(command.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = read("out.txt");
    r.err = read("err.txt");
    return r;
  }
  std::string read(const std::string& name) { return durnax::testing::ReadFile(dir_ / name); }
  durnax::testing::TempDir dir_{"e2e"};
};

TEST_F(HeadlessScript, MainMenuHelpAndQuit) {
  RunResult r =
      run("wait-text \"Main Menu\"\n"
          "dump menu.txt\n"
          "dump-attr menu.attr\n"
          "key F10\n"
          "wait-text \"Infobox\"\n"
          "key Esc\n"
          "key Esc\n"
          "wait-text \"Quit DURNAX?  <Y> <N>\"\n"
          "key y\n"
          "wait 1s\n"
          "expect-text \"never reached\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string menu = read("menu.txt");
  EXPECT_NE(menu.find("┌──────────── Main Menu ────────────┐"), std::string::npos) << menu;
  EXPECT_NE(menu.find("│  7  Read Converter Configuration  │"), std::string::npos);
  std::string attr = read("menu.attr");
  std::istringstream rows(attr);
  std::string row;
  int n = 0;
  while (std::getline(rows, row)) {
    ++n;
    EXPECT_EQ(row.size(), 80u * 3 - 1);
  }
  EXPECT_EQ(n, 25);
  EXPECT_EQ(attr.substr(0, 5), "70 70");
}

TEST_F(HeadlessScript, TheInstrumentDisplayOfTheExampleProjectWithTheSimulator) {
  fs::copy_file(fs::path(DURNAX_GENERATED_DATA_DIR) / "examples/DEFAULT.CFV",
                dir_.path() / "DEFAULT.CFV");
  RunResult r =
      run("wait-text \"Main Menu\"\n"
          "wait-text \"SW: <VCSW\" 30s\n"
          "wait 1s\n"
          "key 4\n"
          "wait 2s\n"
          "png display.png\n"
          "key F10\n"
          "wait-text \"Display Instruments\"\n"
          "key Esc\n"
          "wait 1s\n"
          "key Esc\n"
          "wait 1s\n"
          "expect-text \"Main Menu\"\n" +
              durnax::testing::QuitFromMainMenuLines(),
          "--virtual-time --sim DEFAULT");
  EXPECT_EQ(r.status, 0) << r.err;
  // A picture of the graphics screen: 640x480 in the PNG's header.
  const std::string png = read("display.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xE0", 8));
}

TEST_F(HeadlessScript, ScriptEndingFirstEndsThroughTheExitHandler) {
  RunResult r = run("wait-text \"Main Menu\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(HeadlessScript, FailedWaitNamesTheLineAndExits3) {
  RunResult r = run("wait-text \"Main Menu\"\nwait-text \"No such text\" 500ms\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("script line 2"), std::string::npos) << r.err;
  RunResult e = run("expect-text \"absent\"\n");
  EXPECT_EQ(e.status, 3);
}

TEST_F(HeadlessScript, MalformedScriptOrOptionExits2) {
  EXPECT_EQ(run("key NoSuchKey\n").status, 2);
  EXPECT_EQ(run("wait forever\n").status, 2);
  EXPECT_EQ(run("wait-text \"Main Menu\"\n", "--virtual-time --xms lots DEFAULT").status, 2);
  EXPECT_EQ(run("wait-text \"Main Menu\"\n", "--bogus DEFAULT").status, 2);
}

// Whatever cannot work ends at once with a message naming what is missing or wrong,
// instead of a program that runs with nothing to drive or show it.
TEST_F(HeadlessScript, UsageErrorsEndAtOnceWithAMessageAndExit2) {
  const struct {
    const char* arguments;
    const char* env;
    const char* message;
  } cases[] = {
      {"--headless DEFAULT", "-u DISPLAY", "--headless needs --script FILE"},
      {"--ui term DEFAULT", "-u DISPLAY", "--ui term needs a terminal"},
      {"DEFAULT", "-u DISPLAY", "no display to open a window on and no terminal"},
      // A display that names no X server is no display.
      {"DEFAULT", "DISPLAY=:77", "no display to open a window on and no terminal"},
      {"--ui sdl DEFAULT", "DISPLAY=:77", "no window could be opened and there is no terminal"},
      {"--headless --script s.txt --link tcp:nonsense DEFAULT", "", "expected tcp:HOST:PORT"},
      {"--headless --script s.txt --link sim:foo=1 DEFAULT", "", "unknown simulator option"},
      {"--headless --script s.txt --link '' DEFAULT", "", "No serial device given"},
      {"--headless --script s.txt --virtual-time --link tcp:127.0.0.1:5000 DEFAULT", "",
       "--virtual-time works only with --link sim or none"},
      {"--headless --script s.txt --virtual-time --link /dev/ttyUSB0 DEFAULT", "",
       "--virtual-time works only with --link sim or none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    RunResult r = runBare(c.arguments, c.env);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Every option with a value takes it after "=" as well as in the next argument, and both
// forms have the same effect; a flag refuses a value instead of acting.
TEST_F(HeadlessScript, OptionValuesComeAfterAnEqualsSignOrInTheNextArgument) {
  const struct {
    const char* option;  // "{}" stands for " " in one run and "=" in the other
    int status;
    const char* message;
  } cases[] = {
      {"--ui{}term DEFAULT", 2, "--ui term needs a terminal"},
      {"--ui{}bogus DEFAULT", 2, "--ui takes sdl, term or headless, not \"bogus\""},
      {"--headless --script{}none.txt DEFAULT", 2, "none.txt"},
      {"--headless --script s.txt --xms{}0 --virtual-time DEFAULT", 0, "No XMS available"},
      {"--headless --script s.txt --link{}tcp:nonsense DEFAULT", 2, "expected tcp:HOST:PORT"},
      {"--access-code{}1 --access-key-file{}none.key", 1, "none.key: not found"},
  };
  for (const auto& c : cases) {
    for (const char* separator : {" ", "="}) {
      std::string arguments = c.option;
      for (std::size_t at; (at = arguments.find("{}")) != std::string::npos;)
        arguments.replace(at, 2, separator);
      SCOPED_TRACE(arguments);
      RunResult r = runBare(arguments);
      EXPECT_EQ(r.status, c.status);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
  const struct {
    const char* arguments;
    const char* message;
  } refused[] = {
      {"--headless --script s.txt --sim=no DEFAULT", "--sim takes no value"},
      {"--headless --script s.txt --virtual-time=1 DEFAULT", "--virtual-time takes no value"},
      {"--version=2", "--version takes no value"},
      {"--headless --script= DEFAULT", "--script needs a file name"},
      {"--headless --script s.txt --xms", "--xms needs a size in KB"},
      {"--headless --script s.txt --bogus=1 DEFAULT", "unknown option --bogus\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    RunResult r = runBare(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A script that is not a file to read ends the program at once with the reason: a
// directory is no empty script, and a FIFO without a writer must not block the start.
TEST_F(HeadlessScript, AScriptThatIsNoRegularFileEndsWithExit2AndTheReason) {
  fs::create_directory(dir_ / "scripts");
  ASSERT_EQ(std::system(("mkfifo '" + (dir_ / "keys.fifo").string() + "'").c_str()), 0);
  const struct {
    const char* script;
    const char* reason;
  } cases[] = {
      {"scripts", "cannot read script scripts: it is a directory"},
      {"keys.fifo", "cannot read script keys.fifo: not a regular file"},
      {"missing.txt", "cannot read script missing.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    RunResult r = execute("cd '" + dir_.path().string() + "' && timeout 20 '" + DURNAX_BINARY +
                          "' --headless --script " + c.script +
                          " --virtual-time DEFAULT </dev/null >out.txt 2>err.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

TEST_F(HeadlessScript, ProjectNameOnTheCommandLineFollowsTheNameRule) {
  for (const char* name : {"''", "'*'", "'a b'", "..", "'sub\\x'", "c:x", "'A\303\244'"}) {
    SCOPED_TRACE(name);
    RunResult r = runBare(std::string("--headless --script s.txt --virtual-time ") + name);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("a project name has 1 to 8 characters"), std::string::npos) << r.err;
  }
  // Longer names are cut to 8 characters, as always; "debug" alone is the default project.
  for (const char* name : {"truck12", "TRUCK12345", "debug", "$-_~"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(runBare(std::string("--headless --script s.txt --virtual-time ") + name).status, 0);
  }
}

// What a new user sees first: the customer notice on the program's own screen, then the
// project choice with a hint, and its help page on F10 from the name line and the list.
TEST_F(HeadlessScript, TheFirstScreensExplainThemselves) {
  RunResult r =
      run("wait-text \"Customer Mode\"\n"
          "dump notice.txt\n"
          "wait-text \"Select File\"\n"
          "dump choice.txt\n"
          "type ab\n"
          "key F10\n"
          "wait-text \"A project is the set of configuration files\"\n"
          "key Esc\n"
          "wait-text \"Select File\"\n"
          "key Tab F10\n"
          "wait-text \"A project is the set of configuration files\"\n"
          "key Esc Esc\n"
          "wait-text \"Main Menu\"\n",
          "--virtual-time");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string notice = read("notice.txt");
  EXPECT_EQ(notice.find("  DURNAX V2.05"), 0u) << notice;
  EXPECT_NE(notice.find("F10 Help"), std::string::npos) << notice;
  const std::string choice = read("choice.txt");
  EXPECT_NE(choice.find("A project = the configuration files of one converter. Enter opens it, "
                        "Tab: list"),
            std::string::npos)
      << choice;
}

TEST_F(HeadlessScript, NoExtendedMemoryDriverPrintsThreeLinesOnStandardError) {
  RunResult r = run("wait 1s\n", "--virtual-time --xms 0 DEFAULT");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("No XMS available\nµC should be at least 80386 with 2 MB RAM\n"
                       "EMM386 should be installed\n"),
            std::string::npos)
      << r.err;
}

TEST_F(HeadlessScript, WaitTextSeesAScreenThatStaysOnlyForAMoment) {
  // The low-memory line stands for one second of start-up, before the program first waits
  // for a key, and is gone by then.
  RunResult r = run("wait-text \"available extended Memory only 500kB\"\nwait-text \"Main Menu\"\n",
                    "--virtual-time --xms 500 DEFAULT");
  EXPECT_EQ(r.status, 0) << r.err;
}

// The key-script example of the README, taken from it as printed: the script and the
// arguments after "./run". It runs in real time, while the program reads the simulator's
// configuration on its own, and without a line that can be opened, whose warning must not
// hold up a script that does not expect it.
TEST_F(HeadlessScript, TheReadmeExampleRunsAsPrinted) {
  std::ifstream in(fs::path(DURNAX_SOURCE_DIR) / "README.md");
  std::string line, script, arguments;
  bool inExample = false;
  while (std::getline(in, line)) {
    if (line == "Example (`x.txt`):") {
      inExample = true;
    } else if (inExample && line.rfind("    ./run ", 0) == 0) {
      arguments = line.substr(10);
      break;
    } else if (inExample && line.rfind("    ", 0) == 0) {
      script += line.substr(4) + "\n";
    }
  }
  ASSERT_NE(script.find("Quit DURNAX?"), std::string::npos) << script;
  ASSERT_NE(arguments.find("--script x.txt"), std::string::npos) << arguments;

  const struct {
    const char* more;      // options a user adds
    const char* settings;  // DURNAX.INI, empty for none
  } cases[] = {
      {"--sim ", ""},
      {"", ""},
      {"", "COM1DEVICE /nonexistent/ttyS0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.more) + "| " + c.settings);
    durnax::testing::TempDir dir("readme");
    std::ofstream(dir / "x.txt") << script;
    if (*c.settings) std::ofstream(dir / "DURNAX.INI") << c.settings;
    RunResult r = execute("cd '" + dir.path().string() + "' && '" + DURNAX_BINARY + "' " + c.more +
                          arguments + " >'" + (dir_ / "out.txt").string() + "' 2>'" +
                          (dir_ / "err.txt").string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    if (*c.settings) {
      EXPECT_NE(r.err.find("/nonexistent/ttyS0"), std::string::npos) << r.err;
    }
  }
}

TEST_F(HeadlessScript, RealTimeRunWorksToo) {
  RunResult r = run("wait-text \"Main Menu\" 5s\nkey A\nwait-text \"Enhanced Trace Modes\"\n",
                    "--link none DEFAULT");
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/command_line.h"
#include "app/durnax.h"
#include "app/main_menu.h"
#include "app/program.h"
#include "graphics/graphics_screen.h"
#include "platform/frontend/key_script.h"
#include "tests/harness/program_harness.h"
#include "tests/harness/temp_dir.h"
#include "tests/harness/ui_fixture.h"
#include "trace/trace_ring.h"
#include "ui/key_codes.h"

namespace durnax {
namespace {

using testing::ProgramHarness;

TEST(StartUp, WithoutExtendedMemoryThreeLinesAndExitCodeZero) {
  ProgramHarness::Options o;
  o.xmsKb = 0;
  ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.ended());
  EXPECT_EQ(h.exitCode(), 0);
  EXPECT_EQ(h.row(1).substr(0, 16), "No XMS available");
  EXPECT_EQ(h.row(2).substr(0, 41),
            "\xE6"
            "C should be at least 80386 with 2 MB RAM");
  EXPECT_EQ(h.row(3).substr(0, 26), "EMM386 should be installed");
  EXPECT_EQ(h.program().finalMessages.size(), 3u);
  EXPECT_FALSE(h.program().app.exitHandlerRan);
}

TEST(StartUp, LittleExtendedMemoryWarnsAndGoesOnWithASmallerTraceStore) {
  ProgramHarness::Options o;
  o.xmsKb = 500;
  ProgramHarness h(o);
  h.start();
  ASSERT_FALSE(h.ended());
  EXPECT_GE(h.machine().clock.now(), Millis(1000));
  EXPECT_TRUE(h.screenHas("Main Menu"));
  // 500 KB less the 64 KB screen-save block leaves 436 KB; 256 KB stay free. The store
  // holds whole 16 KB pages: 11 of them fit into 180 KB.
  EXPECT_EQ(h.program().traceStore.sizeKb, 180u);
  EXPECT_EQ(h.program().traceStore.sizeBytes, 180224u);
}

TEST(StartUp, TraceStoreTakesWhatLeaves256KbFree) {
  testing::UiFixture f(564);  // 500 KB free after the screen-save block
  Durnax& d = f.d();
  ReserveTraceStore(d);
  EXPECT_EQ(d.traceStore.sizeKb, 244u);
  EXPECT_EQ(d.traceStore.sizeBytes, 245760u);
  EXPECT_NE(d.traceStore.handle, 0);
}

TEST(StartUp, NoTraceStoreWith320KbOrLess) {
  testing::UiFixture f(384);
  ReserveTraceStore(f.d());
  EXPECT_EQ(f.d().traceStore.handle, 0);
}

TEST(StartUp, MainMenuQuitAndEveryBlockFreed) {
  ProgramHarness h;
  h.start();
  ASSERT_TRUE(h.screenHas("Main Menu"));
  EXPECT_TRUE(h.screenHas("DURNAX V2.05"));
  EXPECT_TRUE(h.screenHas("Project: <DEFAULT>    SW: <NoConfig>"));
  EXPECT_FALSE(h.screenHas("Enable Transmission"));
  // Start-up opened the graphics screen once for the marker images and closed it again.
  EXPECT_TRUE(h.program().textScreenActive);
  EXPECT_EQ(h.machine().video.mode, TextVideo::kModeText);
  for (const MarkerImage& marker : h.program().graphics.markerImages)
    EXPECT_NE(marker, MarkerImage{});
  h.wait(Millis(300));
  h.press("Esc");
  ASSERT_TRUE(h.screenHas("Quit DURNAX?  <Y> <N>"));
  h.press("n");
  EXPECT_FALSE(h.screenHas("Quit DURNAX?"));
  EXPECT_TRUE(h.screenHas("Main Menu"));
  h.wait(Millis(300));
  h.press("Esc");
  h.press("y");
  ASSERT_TRUE(h.ended());
  EXPECT_EQ(h.exitCode(), 0);
  EXPECT_EQ(h.machine().xms.blockCount(), 0u);
  EXPECT_EQ(h.program().xms.xmsHandleCount, 0);
  EXPECT_EQ(h.machine().video.cursorStart, 7);
  EXPECT_EQ(h.machine().video.cursorEnd, 8);
}

TEST(StartUp, TheExitHandlerLeavesAGraphicsScreenForTheTextScreen) {
  testing::UiFixture f;
  Durnax& d = f.d();
  GraphicsStart(d);
  ASSERT_FALSE(d.textScreenActive);
  // The fixture never opened the line, so closing it reports the interrupt mask and waits
  // for a key.
  f.feed({"Enter"});
  ExitHandler(d);
  EXPECT_TRUE(d.textScreenActive);
  EXPECT_EQ(f.machine().video.mode, TextVideo::kModeText);
}

TEST(StartUp, AScriptEndingWithTheQuitAnswerLetsTheProgramFinishFirst) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(
      script.parse("wait-text \"Main Menu\"\nwait 500ms\nkey Esc\n"
                   "wait-text \"Quit DURNAX?\"\nkey y\n",
                   error))
      << error;
  testing::TempDir dir("script-end");
  MachineOptions mo;
  mo.clockMode = Clock::Mode::Virtual;
  mo.currentDirectory = dir.path().string();
  Machine machine(mo);
  machine.setScript(&script);
  Durnax program(machine, {"DEFAULT"});
  program.link.linkOverride = "none";
  EXPECT_EQ(RunProgram(program), 0);
  EXPECT_TRUE(program.app.exitHandlerRan);
  // The last steps ran before the exit handler cleared the screen: white on black.
  EXPECT_EQ(machine.video.attribute(1, 1), 0x0F);
  EXPECT_EQ(machine.video.attribute(80, 25), 0x0F);
}

// Waits in a row add up on the program's clock, however busy the program was when one of
// them ended: "wait 1s" and "wait 2s" type the next key when "wait 3s" does.
TEST(KeyScripts, WaitsInARowAddUp) {
  for (const char* waits :
       {"wait 3s\n", "wait 1s\nwait 2s\n", "wait 500ms\nwait 1s\nwait 1500ms\n"}) {
    SCOPED_TRACE(waits);
    KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse(std::string(waits) + "key x\n", error)) << error;
    testing::TempDir dir("waits");
    MachineOptions mo;
    mo.clockMode = Clock::Mode::Virtual;
    mo.currentDirectory = dir.path().string();
    Machine machine(mo);
    // The program waits for keys at these times only; in between it is busy.
    for (const Micros at : {Millis(0), Millis(2500), Millis(2900)}) {
      machine.clock.advanceTo(at);
      script.onInputWait(machine);
      EXPECT_TRUE(machine.keyboard.empty()) << at;
    }
    machine.clock.advanceTo(Millis(3000));
    script.onInputWait(machine);
    EXPECT_FALSE(machine.keyboard.empty());
  }
}

TEST(StartUp, ConfigurationFilesThatAreNoRegularFilesNeitherHangNorEndTheProgram) {
  ProgramHarness h;
  ASSERT_EQ(::mkfifo((h.directory() / "DEFAULT.CFV").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", h.directory() / "DEFAULT.CFF");
  h.start();
  ASSERT_TRUE(h.waitForText("Cannot read DEFAULT.CFV: not a regular file"));
  h.press("Enter");
  ASSERT_TRUE(h.waitForText("Cannot read DEFAULT.CFF: not a regular file"));
  h.press("Enter");
  ASSERT_TRUE(h.waitForText("Main Menu"));
  EXPECT_FALSE(h.ended());
}

TEST(StartUp, MenuReopensOnTheEntryUsedLast) {
  ProgramHarness h;
  h.start();
  h.press("Down");
  h.press("Enter");  // EDIT Display: without a configuration it warns and returns
  ASSERT_TRUE(h.screenHas("No Config data. Please Read Configuration"));
  h.press("x");
  ASSERT_TRUE(h.screenHas("Main Menu"));
  EXPECT_EQ(h.program().app.mainMenuChoice, 1);
  EXPECT_EQ(h.attr(24, 9), 0x0F);
}

TEST(StartUp, TraceMenuOpensOverTheMainMenuAndReturns) {
  ProgramHarness h;
  h.start();
  h.press("A");
  ASSERT_TRUE(h.screenHas("Enhanced Trace Modes"));
  EXPECT_TRUE(h.screenHas("2  Converter Trace (fast)"));
  const std::string statusRow = h.row(25);
  for (const char* screen : {"1", "2"}) {
    SCOPED_TRACE(screen);
    h.press(screen);
    EXPECT_TRUE(h.screenHas("State:"));
    h.press("Esc");
    // The menu stands over the main menu again, the status line without the trace state.
    EXPECT_TRUE(h.screenHas("Enhanced Trace Modes"));
    EXPECT_TRUE(h.screenHas("Main Menu"));
    EXPECT_EQ(h.row(25), statusRow);
  }
  h.press("0");
  EXPECT_FALSE(h.screenHas("Enhanced Trace Modes"));
  EXPECT_TRUE(h.screenHas("Main Menu"));
}

TEST(StartUp, MenusWorkWithoutAScreenSaveBlock) {
  ProgramHarness::Options o;
  o.xmsKb = 32;  // less than the 64 KB block that holds the screens behind windows
  ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.screenHas("Main Menu"));
  ASSERT_EQ(h.program().ui.screenSaveBlock, 0);
  h.press("8");
  ASSERT_TRUE(h.screenHas("File Operations"));
  h.press("2");  // LOAD Configuration: nothing to load, the menu comes back
  EXPECT_TRUE(h.screenHas("7  Change Project Name"));
  EXPECT_TRUE(h.screenHas("Main Menu"));  // the frame of the window below
  h.wait(Millis(300));
  h.press("Esc");
  EXPECT_FALSE(h.screenHas("Change Project Name"));
  EXPECT_TRUE(h.screenHas("8  File Operations"));
  EXPECT_TRUE(h.screenHas("DURNAX V2.05"));
  EXPECT_FALSE(h.screenHas("XMS-Error"));
  EXPECT_EQ(h.attr(2, 12) & 0xF0, 0x10);  // the blue background beside the menu
}

// Once the converter speaks, the program reads its configuration on its own; a key typed at
// the main menu meanwhile, at whatever step of the read it comes, is acted on after it.
TEST(StartUp, AKeyTypedDuringTheAutomaticConfigurationReadIsNotLost) {
  for (const Micros after :
       {Millis(0), Millis(500), Millis(1000), Millis(2000), Millis(3000), Millis(4500)}) {
    SCOPED_TRACE(after);
    ProgramHarness::Options o;
    o.link = "sim";
    ProgramHarness h(o);
    h.start();
    ASSERT_TRUE(h.waitForText("< Communication OK >", 10 * kMicrosPerSecond));
    h.wait(after);
    ASSERT_TRUE(h.screenHas("Main Menu"));
    h.press("9");
    EXPECT_TRUE(h.waitForText("Software version", 30 * kMicrosPerSecond));
  }
}

// Neither a help page nor a window over the menu takes the blocks of the others when the
// extended memory runs out: the screen behind comes back whole.
TEST(StartUp, HelpWithTooLittleExtendedMemoryLeavesTheMenuWhole) {
  ProgramHarness::Options o;
  o.xmsKb = 32;
  ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.screenHas("Main Menu"));
  std::vector<std::string> menu;
  for (int r = 1; r <= 24; ++r) menu.push_back(h.row(r));
  h.press("F10");
  EXPECT_FALSE(h.screenHas("XMS-Error"));
  h.press("Esc");
  h.wait(Millis(300));
  EXPECT_FALSE(h.screenHas("XMS-Error"));
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(h.row(r), menu[r - 1]) << r;
  h.press("8");
  EXPECT_TRUE(h.screenHas("File Operations"));
}

TEST(StartUp, EnableTransmissionIsListedOnlyWhenWakeUpIsOffAndTheLinkSilent) {
  testing::UiFixture f;
  Durnax& d = f.d();
  EXPECT_EQ(MainMenuItems(d).find("Enable Transmission"), std::string::npos);
  d.config.transmissionState = 0;
  d.config.linkSilent = true;
  EXPECT_NE(MainMenuItems(d).find(",Enable Transmission"), std::string::npos);
  d.config.linkSilent = false;
  EXPECT_EQ(MainMenuItems(d).find("Enable Transmission"), std::string::npos);
  EnableTransmission(d);
  EXPECT_EQ(d.config.transmissionState, 1);
}

TEST(CommandLine, ProjectNameAndDebug) {
  struct Case {
    std::vector<std::string> args;
    std::string project;
    bool debug;
  };
  const Case cases[] = {
      {{}, "DEFAULT", false},
      {{"debug"}, "DEFAULT", true},
      {{"TRUCK12", "debug"}, "TRUCK12", true},
      {{"ABCDEFGHIJ"}, "ABCDEFGH", false},
      {{"Debug"}, "Debug", false},
      {{"X", "DEBUG"}, "X", false},
      {{"../x"}, "DEFAULT", false},  // no directory part: files stay in the project directory
      {{"a\\b", "debug"}, "DEFAULT", true},
  };
  for (const auto& c : cases) {
    testing::UiFixture f;
    f.feed({"Esc"});  // without arguments the project choice opens; leaving it keeps DEFAULT
    f.d().arguments = c.args;
    ParseCommandLine(f.d());
    EXPECT_EQ(f.d().config.projectName, c.project);
    EXPECT_EQ(f.d().ui.debugMode, c.debug);
  }
}

TEST(CommandLine, DocumentationFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"NoConfig", "PARA.DOC"},
      {".12", "PARA.DOC"},
      {"V.12", "PARA.DOC"},
      {"V1.2", "Para1_2.DOC"},
      {"V12.34", "Para2_34.DOC"},
      {"AB1.2345678901234567890", "Para1_23.DOC"},
      {"VCSW 3.17 K390", "Para3_17.DOC"},
      {"V1.2 b", "Para1_2.DOC"},
      {"V1.2.3", "Para1_2.DOC"},
  };
  for (const auto& [config, docu] : cases) EXPECT_EQ(DocuFileNameFor(config), docu) << config;
}

}  // namespace
}  // namespace durnax

#include "app/quit_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/durnax.h"
#include "tests/harness/program_harness.h"

namespace durnax {
namespace {

using testing::ProgramHarness;

// Closes the window the next time the program looks for input, as the window frontend does
// for its close button.
class ClosingFrontend : public Frontend {
 public:
  void pumpInput(Machine& machine) override {
    if (!closeNext) return;
    closeNext = false;
    machine.requestClose();
  }
  bool closeNext = false;
};

// The program against the simulator, which gives it a configuration it has not saved.
class QuitGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramHarness::Options o;
    o.link = "sim";
    h = std::make_unique<ProgramHarness>(o);
    h->machine().setFrontend(&frontend);
    h->start();
    ASSERT_TRUE(h->waitForText("SW: <VCSW 3.17 K390>", 30 * kMicrosPerSecond));
    ASSERT_TRUE(h->waitForText("Main Menu"));
  }
  void TearDown() override {
    if (h) h->machine().setFrontend(nullptr);
  }
  bool saved() { return std::filesystem::exists(h->directory() / "DEFAULT.CFV"); }
  void close() {
    frontend.closeNext = true;
    h->wait(Millis(300));
  }

  ClosingFrontend frontend;
  std::unique_ptr<ProgramHarness> h;
};

TEST_F(QuitGuard, QuitAsksToSaveWhatChanged) {
  const struct {
    const char* answer;
    bool ends;
    bool saves;
  } cases[] = {{"c", false, false}, {"Esc", false, false}, {"n", true, false}};
  for (const auto& c : cases) {
    h->press("0");
    ASSERT_TRUE(h->waitForText("Quit DURNAX?")) << c.answer;
    h->press("y");
    ASSERT_TRUE(h->waitForText("Save configuration?")) << c.answer;
    EXPECT_TRUE(h->screenHas("<Y>es <N>o <C>ancel")) << c.answer;
    h->press(c.answer);
    h->wait(Millis(500));
    EXPECT_EQ(h->ended(), c.ends) << c.answer;
    EXPECT_EQ(saved(), c.saves) << c.answer;
    if (!c.ends) {
      EXPECT_TRUE(h->screenHas("Main Menu")) << c.answer;
    }
  }
  EXPECT_EQ(h->exitCode(), 0);
}

TEST_F(QuitGuard, YesSavesAndASavedConfigurationIsNotAskedAgain) {
  h->press("0");
  h->press("y");
  ASSERT_TRUE(h->waitForText("Save configuration?"));
  h->press("y");
  h->wait(Millis(2000));
  EXPECT_TRUE(h->ended());
  EXPECT_TRUE(saved());
}

TEST_F(QuitGuard, NothingChangedNothingAsked) {
  h->press("8");  // File Operations
  h->press("1");  // SAVE Configuration
  h->wait(Millis(2000));
  h->press("0");
  ASSERT_TRUE(saved());
  h->press("0");
  ASSERT_TRUE(h->waitForText("Quit DURNAX?"));
  h->press("y");
  h->wait(Millis(500));
  EXPECT_TRUE(h->ended());
}

TEST_F(QuitGuard, ClosingTheWindowAsksFromAnyScreenAndCancelGoesOn) {
  h->press("4");  // the instrument display, on the graphics screen
  h->wait(Millis(1000));
  close();
  ASSERT_TRUE(h->waitForText("Save configuration?"));
  h->press("c");
  EXPECT_FALSE(h->ended());
  EXPECT_TRUE(h->waitForText("Main Menu"));
  // A second close while the question stands ends the program at once, without saving.
  close();
  ASSERT_TRUE(h->waitForText("Save configuration?"));
  close();
  EXPECT_TRUE(h->ended());
  EXPECT_EQ(h->exitCode(), 0);
  EXPECT_FALSE(saved());
}

}  // namespace
}  // namespace durnax

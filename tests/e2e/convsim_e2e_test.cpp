// The stand-alone simulator's command line as a user meets it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/harness/command_output.h"

namespace {

namespace fs = std::filesystem;

using ConvsimRun = durnax::testing::CommandOutput;

// convsim with these arguments; its standard input is `input`, or empty.
ConvsimRun Convsim(const std::string& arguments, const std::string& input = "") {
  const fs::path convsim = fs::path(DURNAX_BINARY).parent_path() / "convsim";
  std::string command = input.empty() ? "'" : "printf '" + input + "' | '";
  command += convsim.string();
  command += "' ";
  command += arguments;
  command += input.empty() ? " 2>&1 </dev/null" : " 2>&1";
  return durnax::testing::RunCommand(command);
}

TEST(ConvsimCommandLine, TheIgnitionKeySwitchesItOffAndOn) {
  const ConvsimRun run = Convsim("--listen 127.0.0.1:0 --duration 1", "x\\ni\\nI\\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const auto off = run.output.find("convsim: ignition off\n");
  ASSERT_NE(off, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("convsim: ignition on\n", off), std::string::npos) << run.output;
}

TEST(ConvsimCommandLine, HelpShowsTheFormItTakes) {
  const ConvsimRun help = Convsim("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--noise=RATE", "--baud=N", "--silence-at=SEC", "--duration=SEC"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
  // What the help shows is accepted as shown.
  EXPECT_EQ(Convsim("--listen 127.0.0.1:0 --noise=0.1 --baud=19200 --duration=0.2").status, 0);
  EXPECT_EQ(Convsim("--listen 127.0.0.1:0 --noise 0.1 --duration=0.2").status, 0);
}

TEST(ConvsimCommandLine, ALineWithoutMarkParityIsNamedAsSuch) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  const ConvsimRun r = Convsim("--device " + slave + " --duration=0.5");
  close(master);
  if (r.status == 0) GTEST_SKIP() << "this pseudo-terminal keeps mark parity";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("does not support mark parity"), std::string::npos) << r.output;
}

}  // namespace

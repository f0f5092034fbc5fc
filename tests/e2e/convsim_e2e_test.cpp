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
  // The simulator binary is looked up in the same directory as the main binary, whose path the
  // build passes in as DURNAX_BINARY.
  const fs::path convsim = fs::path(DURNAX_BINARY).parent_path() / "convsim";
  // With input, printf feeds it through a pipe: the caller's "\\n" reaches printf as backslash-n
  // and becomes a newline. The input goes inside single quotes unescaped, so it must not contain a
  // quote.
  std::string command = input.empty() ? "'" : "printf '" + input + "' | '";
  command += convsim.string();
  command += "' ";
  command += arguments;
  // Standard error is merged into the captured output so error messages can be searched. Without
  // input, stdin is /dev/null, so the simulator never reads the test's terminal.
  command += input.empty() ? " 2>&1 </dev/null" : " 2>&1";
  return durnax::testing::RunCommand(command);
}

TEST(ConvsimCommandLine, TheIgnitionKeySwitchesItOffAndOn) {
  const ConvsimRun run = Convsim("--listen 127.0.0.1:0 --duration 1", "x\\ni\\nI\\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const auto off = run.output.find("convsim: ignition off\n");
  ASSERT_NE(off, std::string::npos) << run.output;
  // The search for the on message starts at the off message, so the check passes only if ignition
  // on comes after ignition off.
  EXPECT_NE(run.output.find("convsim: ignition on\n", off), std::string::npos) << run.output;
}

TEST(ConvsimCommandLine, HelpShowsTheFormItTakes) {
  const ConvsimRun help = Convsim("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--noise=RATE", "--baud=N", "--silence-at=SEC", "--duration=SEC"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
  // What the help shows is accepted as shown.
  EXPECT_EQ(Convsim("--listen 127.0.0.1:0 --noise=0.1 --baud=19200 --duration=0.2").status, 0);
  // The space-separated form of --noise is accepted as well as the "=" form.
  EXPECT_EQ(Convsim("--listen 127.0.0.1:0 --noise 0.1 --duration=0.2").status, 0);
}

// Each option with a value reads it from after "=" and from the next argument alike: a bad
// value is named the same way in both forms.
TEST(ConvsimCommandLine, EveryValueOptionTakesBothForms) {
  // Each entry pairs an option with the text its bad value "zz" must produce. duration, listen and
  // data-dir report bad values in their own wording.
  const struct {
    const char* key;
    const char* message;
  } cases[] = {
      {"baud", "bad value \"zz\" for simulator option \"baud\""},
      {"seed", "bad value \"zz\" for simulator option \"seed\""},
      {"noise", "bad value \"zz\" for simulator option \"noise\""},
      {"checksum-errors", "bad value \"zz\" for simulator option \"checksum-errors\""},
      {"framing-errors", "bad value \"zz\" for simulator option \"framing-errors\""},
      {"drop-replies", "bad value \"zz\" for simulator option \"drop-replies\""},
      {"silence-at", "bad value \"zz\" for simulator option \"silence-at\""},
      {"silence-for", "bad value \"zz\" for simulator option \"silence-for\""},
      {"duration", "bad value \"zz\" for --duration"},
      {"listen", "bad address \"zz\""},
      {"data-dir", "zz/"},
  };
  for (const auto& c : cases) {
    for (const char* separator : {" ", "="}) {
      const std::string value = std::string("--") + c.key + separator + "zz";
      // Every case except listen adds a valid --listen, so only the option under test can fail.
      const std::string arguments = std::string(c.key) == "listen"
                                        ? value + " --duration=0.2"
                                        : "--listen 127.0.0.1:0 --duration=0.2 " + value;
      SCOPED_TRACE(arguments);
      const ConvsimRun run = Convsim(arguments);
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
  }
}

TEST(ConvsimCommandLine, ALineWithoutMarkParityIsNamedAsSuch) {
  // A pseudo-terminal provides a serial-style device path without hardware. grantpt and unlockpt
  // must succeed before the slave name from ptsname can be opened.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  const ConvsimRun r = Convsim("--device " + slave + " --duration=0.5");
  // The master is closed only after the run, so the slave stays usable for the whole run.
  close(master);
  // Some pseudo-terminals accept mark parity; the run then succeeds and there is nothing to check.
  if (r.status == 0) GTEST_SKIP() << "this pseudo-terminal keeps mark parity";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("does not support mark parity"), std::string::npos) << r.output;
}

}  // namespace

// The service report written from File Operations against the built-in simulator, read by
// headless Chromium as a customer's browser reads it: its sections, the values of the
// simulator's state and the instrument picture. The screenshot stays in the build tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/config_file_codec.h"
#include "config/configuration.h"
#include "tests/harness/command_output.h"
#include "tests/harness/durnax_run.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

std::string Chromium(const testing::TempDir& dir, const std::string& what, const fs::path& page) {
  const fs::path profile = dir.path() / ("profile-" + std::to_string(getpid()));
  fs::create_directories(profile);
  return "timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic "
         "--no-first-run --disable-background-networking --disable-component-update "
         "--disable-sync --user-data-dir='" +
         profile.string() + "' " + what + " 'file://" + page.string() + "' 2>/dev/null";
}

TEST(ServiceReport, ChromiumShowsTheSectionsTheSimulatorsValuesAndThePicture) {
  if (testing::RunCommand("command -v chromium >/dev/null").status != 0)
    GTEST_SKIP() << "chromium is not installed (packages.txt names it; ./setup.sh installs it)";
  const testing::TempDir dir("e2e-report");
  // The example panel's instruments, and the converter's configuration saved as the project.
  fs::copy_file(fs::path(DURNAX_GENERATED_DATA_DIR) / "examples/DEFAULT.CFV",
                dir.path() / "DEFAULT.CFV");
  ASSERT_EQ(testing::RunDurnax(dir, "--link sim --read-config DEFAULT"), 0)
      << ReadFile(dir.path() / "err.txt");
  // The project's file holds another SPD_LIMIT_SLOW (raw 80, 8.0 km/h) than the simulator's
  // (60): the report lists it against that default.
  Configuration saved;
  InitConfiguration(saved);
  ReadParameterFile(saved, ReadFile(dir.path() / "DEFAULT.CFP"));
  ASSERT_EQ(saved.parameterDefs[3].name, "SPD_LIMIT_SLOW");
  ASSERT_EQ(saved.parameterDefs[3].value, 60);
  saved.parameterDefs[3].value = 80;
  testing::WriteFile(dir.path() / "DEFAULT.CFP", ParameterFileBytes(saved));

  std::ofstream(dir.path() / "s.txt") << "wait-text \"SW: <VCSW\" 30s\n"
                                         "wait-text \"Main Menu\"\n"
                                         "wait 2s\n"
                                         "key 8\n"
                                         "wait-text \"File Operations\"\n"
                                         "key A\n"
                                         "type REPORT\n"
                                         "key Enter\n"
                                         "wait-text \"Wrote REPORT.HTM\" 30s\n"
                                         "wait 2s\n"
                                         "key 0\n"
                                         "wait 1s\n" +
                                             testing::QuitFromMainMenuLines();
  ASSERT_EQ(testing::RunDurnax(dir, "--headless --script s.txt --virtual-time --sim DEFAULT"), 0)
      << ReadFile(dir.path() / "err.txt");
  const fs::path report = dir.path() / "REPORT.HTM";
  const std::string html = ReadFile(report);
  ASSERT_FALSE(html.empty());
  EXPECT_EQ(html.find("<script"), std::string::npos) << "readable without scripts";

  // What a reader sees, as Chromium has laid it out.
  const testing::CommandOutput dom = testing::RunCommand(Chromium(dir, "--dump-dom", report));
  ASSERT_EQ(dom.status, 0);
  for (const char* text :
       {"Software versions", "VCSW 3.17 K390", "CSW 1.42", "Information text",
        "Serial number 4711-0815", "Error counters", "<td>Pedal fault</td><td class=\"n\">4</td>",
        "Last 15 errors", "<li>Low cell voltage</li>", "Statistic", "Operation time",
        "Parameters that differ from the configuration", "Instrument display",
        "<td>Project</td><td>DEFAULT</td>", "<td>Date</td><td>01.03.1999 08:00</td>"})
    EXPECT_NE(dom.output.find(text), std::string::npos) << text;
  // The converter's value, then the project's, as a parameter file writes them.
  EXPECT_NE(dom.output.find("<td>SPD_LIMIT_SLOW</td><td>6.000</td><td>8.000</td><td>km/h</td>"),
            std::string::npos);

  // The picture loaded: a copy of the page with a few lines that write its decoded size into
  // the page once it has loaded; the report itself has no script.
  std::string probe = html;
  probe.insert(probe.rfind("</body>"),
               "<script>window.addEventListener('load',function(){var i=document."
               "querySelector('img');document.body.setAttribute('data-picture',i.naturalWidth+"
               "'x'+i.naturalHeight);});</script>");
  testing::WriteFile(dir.path() / "PROBE.HTM", probe);
  const testing::CommandOutput loaded =
      testing::RunCommand(Chromium(dir, "--dump-dom", dir.path() / "PROBE.HTM"));
  EXPECT_NE(loaded.output.find("data-picture=\"640x480\""), std::string::npos);

  // The page as a picture, kept beside the test program.
  const fs::path artefact = fs::path(DURNAX_BINARY).parent_path() / "test-artefacts";
  fs::create_directories(artefact);
  const fs::path shot = artefact / "service_report.png";
  fs::remove(shot);
  EXPECT_EQ(
      testing::RunCommand(
          Chromium(dir, "--window-size=900,2600 --screenshot='" + shot.string() + "'", report))
          .status,
      0);
  EXPECT_EQ(ReadFile(shot).substr(0, 4), "\x89PNG");
}

}  // namespace
}  // namespace durnax

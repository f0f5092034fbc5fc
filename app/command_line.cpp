#include "app/command_line.h"

#include <algorithm>
#include <cctype>

#include "app/durnax.h"
#include "config/file_operations.h"
#include "config/project_name.h"
#include "diagram/scale_file.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace durnax {
namespace {

constexpr std::string_view kProjectHint =
    "A project = the configuration files of one converter. Enter opens it, Tab: list";
constexpr int kHintRow = 24;
constexpr int kHintColumn = 41 - static_cast<int>(kProjectHint.size()) / 2;
constexpr std::size_t kDosBaseChars = 8;

}  // namespace

std::string ProjectNameArgument(const std::string& first) {
  std::string name = first.substr(0, 40);
  if (name == "debug") name = "DEFAULT";
  if (name.size() > 8) name.resize(8);
  return name;
}

void ParseCommandLine(Durnax& d) {
  const auto& args = d.arguments;
  if (args.empty()) {
    // The project is chosen from its configuration files; leaving the choice takes the
    // default project. A new user learns on the spot what is asked.
    d.screen.textColor(colour::kWhite);
    d.screen.textBackground(colour::kBlue);
    WriteAt(d, kHintColumn, kHintRow, kProjectHint);
    if (!ChangeProjectName(d)) d.config.projectName = "DEFAULT";
    d.screen.textBackground(colour::kBlue);
    WriteAt(d, kHintColumn, kHintRow, std::string(kProjectHint.size(), ' '));
  } else {
    std::string first = ProjectNameArgument(args[0]);
    // The program entry refuses such a name before the start; a caller that passes one
    // anyway gets the default project rather than files outside the project directory.
    if (!ProjectNameProblem(first).empty()) {
      ShowWarning(d, "invalid project name: " + first, false);
      first = "DEFAULT";
    }
    d.config.projectName = first;
  }
  d.ui.debugMode = false;
  for (const auto& a : args)
    if (a == "debug") d.ui.debugMode = true;
  LoadScaleFile(d);
}

std::string DocuFileNameFor(const std::string& configName) {
  std::size_t dot = configName.find('.');
  int p = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;  // 1-based position
  if (p < 3) return "PARA.DOC";
  std::string base = "Para" + configName.substr(static_cast<std::size_t>(p - 2));
  base[5] = '_';
  // The file chooser takes only a DOS name: the base ends at the first character that
  // cannot stand in one ("VCSW 3.17 K390" gives "Para3_17") and after eight.
  const auto end = std::find_if(base.begin(), base.end(), [](char ch) {
    return !IsNameCharacter(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
  });
  base.erase(end, base.end());
  if (base.size() > kDosBaseChars) base.resize(kDosBaseChars);
  return base + ".DOC";
}

}  // namespace durnax

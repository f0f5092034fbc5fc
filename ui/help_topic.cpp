/*
 * Finds a topic's page of lines in a file of "#"-headed topics.
 */
#include "ui/help_topic.h"

#include "ui/conversions.h"

namespace durnax {
namespace {

bool StartsTopic(const std::string& line) {
  return !line.empty() && line[0] == '#';
}

}  // namespace

std::optional<std::vector<std::string>> FindTopic(const std::vector<std::string>& fileLines,
                                                  std::string_view topic) {
  const std::string wanted = UpperText(topic);
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    if (!StartsTopic(fileLines[i]) || UpperText(fileLines[i]).find(wanted) == std::string::npos)
      continue;
    std::vector<std::string> page;
    // The page excludes the heading and ends at the next "#" line or the file's end; a heading on
    // the last line gives an empty page.
    for (std::size_t k = i + 1; k < fileLines.size() && !StartsTopic(fileLines[k]); ++k)
      page.push_back(fileLines[k]);
    return page;
  }
  return std::nullopt;
}

}  // namespace durnax

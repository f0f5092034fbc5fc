#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

// The lines of a topic in a file of topics (the help file, the mask file): the first line
// starting with "#" whose upper-cased text contains the upper-cased topic opens it, and the
// next line starting with "#" ends it. Nothing when no "#" line names the topic.
std::optional<std::vector<std::string>> FindTopic(const std::vector<std::string>& fileLines,
                                                  std::string_view topic);

}  // namespace durnax

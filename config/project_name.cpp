/*
 * Checks a project name against the length and character rule, and returns the rule's text when
 * the name fails it.
 */
#include "config/project_name.h"

#include "config/configuration.h"
#include "ui/conversions.h"
#include "ui/file_checks.h"

namespace durnax {

namespace {
constexpr std::size_t kMaxProjectNameChars = 8;
}

std::string ProjectNameProblem(std::string_view name) {
  bool valid = !name.empty() && name.size() <= kMaxProjectNameChars;
  // Each character is upper-cased before IsNameCharacter, so lower-case letters pass as their
  // upper-case forms; valid stays false after the first failure.
  for (char ch : UpperText(name)) valid = valid && IsNameCharacter(ch);
  if (valid) return {};
  return "a project name has 1 to 8 characters, each a letter, a digit or one of $ - _ ~";
}

}  // namespace durnax

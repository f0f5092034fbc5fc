/*
 * Writes the text to the path with ".tmp" appended and flushes it, then renames that file over the
 * path; if either step fails, the result is false with a message naming the file.
 */
#include "platform/draw/font_tools/generated_source.h"

#include <cstdio>
#include <fstream>

namespace durnax {

bool WriteGeneratedSource(const std::string& path, const std::string& text, std::string* error) {
  std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f.flush()) {
      if (error) *error = temp + ": cannot write";
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    if (error) *error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace durnax

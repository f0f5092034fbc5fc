#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

struct ConfigContext;

// Capacities of the name variables a chosen file name goes into.
constexpr int kProjectNameChars = 16;  // projectName
constexpr int kFileNameChars = 24;     // the other file names

// The file selection window: a name field above a two-column list of the project
// directory's files with the extension `extension` (without the point), shown without
// their last `strip` characters. The user types a name (the list follows the typing) or
// picks one from the list; a name without a point gets "." + extension. The name must pass
// ValidFileName for that extension, have a base name, and fit `capacity` characters;
// otherwise a beep and the window stays. Returns true with `name` set (upper case) when a
// name was chosen, false after Esc or for an empty extension. lineBuffer is kept.
bool SelectFile(ConfigContext& d, std::string& name, std::string_view extension, int strip,
                int capacity = kFileNameChars);

// Fills lineBuffer with the rows of the file list for `pattern` ("*.CFP") and returns the
// index of the last row (at least 12: the list's rows are filled up with empty ones).
int ListFiles(ConfigContext& d, std::string_view pattern, int strip);

// True when `name` may be written: it does not exist, or the user agrees to overwrite it.
bool ConfirmOverwrite(ConfigContext& d, std::string_view name);

// The pure parts of ListFiles, for the table tests.
// Names in the order given, each without its last `strip` characters; names not longer
// than `strip`, names beyond ASCII, names that do not fit a list field, names holding the
// list's mark bytes and repeats are left out.
std::vector<std::string> StrippedFileNames(const std::vector<std::string>& names, int strip);
// One list row: two pick fields of 14 columns around the separator, a name in each from
// its second column ("" leaves a field empty).
std::string FileListRow(std::string_view first, std::string_view second);
// A row below the last name: blanks and the separator, no fields.
std::string EmptyFileListRow();

}  // namespace durnax

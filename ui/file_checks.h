#pragma once
#include <string>
#include <string_view>

namespace durnax {

struct UiContext;

// Whether `ch` may stand in a part of a file name: an upper-case letter, a digit, "$-_~".
bool IsNameCharacter(char ch);

// Whether a file of that name (a DOS name in the project directory) exists and can be
// opened for reading. When it cannot and `warn` is set, the warning "file not exists" waits
// for a key.
bool FileExists(UiContext& d, std::string_view name, bool warn);
// The same for a file the program reads from its data: found in the project directory,
// else in the installed data directories, as the help file is. No warning.
bool DataFileExists(UiContext& d, std::string_view name);

// The warning for a file that cannot be read or written: what failed, the DOS name and the
// reason without the host path ("Cannot write DEFAULT.CFP: No space left on device"); it
// waits for a key.
void WarnFileError(UiContext& d, std::string_view verb, std::string_view name,
                   const std::string& error);
// Replaces the file (through a temporary file); when that fails, the warning of
// WarnFileError ("Cannot write NAME: reason"). Returns whether the file was written.
bool WriteFileOrWarn(UiContext& d, std::string_view name, std::string_view bytes);
// Reads at most `maxBytes` of the file; when that fails, the warning of WarnFileError
// ("Cannot read NAME: reason"). Returns whether the file was read.
bool ReadFileOrWarn(UiContext& d, std::string_view name, std::size_t maxBytes, std::string& bytes);

// Whether `name` is acceptable for a new file with the extension `ext` ("*": any): at most
// eight characters per path part and base name, at most three after the first dot, only
// letters, digits and "$-_~", "\" between directories, a drive letter only in front. A name
// that passes and names no existing file is proven by creating and erasing the file; an
// existing file is not touched.
bool ValidFileName(UiContext& d, std::string_view name, std::string_view ext);

}  // namespace durnax

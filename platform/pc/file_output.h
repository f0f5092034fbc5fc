#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace durnax {

// Writing files without ever waiting on what lies under a name. A FIFO, a device or a
// directory where a file is to be written is refused ("not a regular file") before it is
// opened, and again on the open descriptor, so that a name swapped in between is caught;
// the open itself never blocks (a FIFO without a reader would otherwise hold the program
// for good).

// True when nothing exists under the name (it will be new) or a regular file does; false
// with `why` ("not a regular file", or the system's reason) otherwise.
bool RegularOrNew(const std::filesystem::path& path, std::string& why);
// Opens the file for writing with the open flags given (O_APPEND, O_CREAT, O_TRUNC, ...):
// the descriptor, or -1 with `why`.
int OpenRegularForWrite(const std::filesystem::path& path, int flags, std::string& why);
// Writes every byte, going on after interruptions; false with errno set on failure.
bool WriteAllTo(int fd, std::string_view bytes);
// The whole content into the file (created or truncated); false with `why`.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& why);

}  // namespace durnax

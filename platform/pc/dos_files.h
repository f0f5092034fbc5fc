#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

// DOS files on the host file system. Names are DOS names as the program uses them
// ("DURNAX.INI", "SUB\\TRUCK.CFP"): "\" separates directories, look-up is case-insensitive
// (a file written as "default.cfv" is found as "DEFAULT.CFV"), and a new file is created
// with the upper-case name. Names are relative to the current directory, the user's
// project directory.
class DosFiles {
 public:
  DosFiles(std::filesystem::path currentDirectory, std::vector<std::filesystem::path> dataDirs);

  const std::filesystem::path& currentDirectory() const { return cwd_; }

  // The existing file of that name (case-insensitive), if any.
  std::optional<std::filesystem::path> locate(std::string_view dosName) const;
  // A data file the program ships: the current directory first, then the data directories.
  std::optional<std::filesystem::path> locateData(std::string_view dosName) const;
  // Where a file of that name is written: the existing file of that name, else the name
  // in upper case (the directory part resolved case-insensitively).
  std::filesystem::path pathForWrite(std::string_view dosName) const;

  bool exists(std::string_view dosName) const { return locate(dosName).has_value(); }
  // Whether the file exists and may be opened for reading. Never waits: a FIFO or a device
  // is judged by its permissions alone, without opening it.
  bool canOpen(std::string_view dosName) const;
  bool canOpenData(std::string_view dosName) const;

  // Whole-file reads of regular files only: a FIFO, a device or a link to one is refused
  // before it could block or stream for ever. At most `maxBytes` are read, the size of the
  // largest file the caller's format holds; whatever lies beyond is not read. On failure
  // `error` (if given) receives the reason.
  bool readAll(std::string_view dosName, std::size_t maxBytes, std::string& bytes,
               std::string* error = nullptr) const;
  bool readDataFile(std::string_view dosName, std::size_t maxBytes, std::string& bytes,
                    std::string* error = nullptr) const;

  // Replaces the file through a temporary file and a rename, so a failed write never
  // destroys the previous file.
  bool writeReplace(std::string_view dosName, std::string_view bytes,
                    std::string* error = nullptr) const;
  // Replaces files that belong together, all or none. Every new content goes to a
  // temporary file beside its target first; only when all are complete are they renamed
  // over their targets, in one pass. A failed write removes the temporaries and leaves
  // every old file; a rename that fails puts back the files renamed before it. On failure
  // `failedName` receives the DOS name of the file that failed and `error` the reason.
  struct NewContent {
    std::string_view dosName;
    std::string_view bytes;
  };
  bool writeReplaceAll(std::span<const NewContent> files, std::string* failedName = nullptr,
                       std::string* error = nullptr) const;
  bool append(std::string_view dosName, std::string_view bytes, std::string* error = nullptr) const;
  bool erase(std::string_view dosName, std::string* error = nullptr) const;
  // Makes a directory of that name unless one exists (found case-insensitively); false with
  // the reason when there is none afterwards.
  bool makeDirectory(std::string_view dosName, std::string* error = nullptr) const;
  // Whether a new file of that name can be created: it is created exclusively and erased
  // again, which proves that its directory exists and takes new files. False for a name
  // that exists already.
  bool canCreate(std::string_view dosName) const;

  // Directory search with a DOS pattern ("*.CFP", "TRUCK?.PAR", "SUB\\*.*"): the names of
  // the matching regular files, upper-cased, sorted.
  std::vector<std::string> search(std::string_view pattern) const;

 private:
  std::filesystem::path cwd_;
  std::vector<std::filesystem::path> dataDirs_;
};

// Splits a text file into lines at CR LF, LF or a lone CR; a Ctrl+Z ends the text. The line
// ends are not kept; a last line without a line end counts.
std::vector<std::string> SplitTextLines(std::string_view bytes);
// Joins lines into a DOS text file: every line ended by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);

}  // namespace durnax

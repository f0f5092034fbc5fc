/*
 * Maps DOS file names onto the host file system. A name is split into directory parts and a leaf,
 * and each part is looked up ignoring case below a base directory; when writing, missing directory
 * names are taken in upper case. Reads search the current directory and, for data files, the data
 * directories in order. Whole-file writes go to a temporary file beside the target, which is
 * flushed and renamed over the target. The file also matches DOS wildcards for directory searches,
 * and splits and joins CR LF text.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace durnax {

namespace fs = std::filesystem;

namespace {

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names of new files and of search results are given in upper case.
std::string UpperName(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
  return out;
}

// Equal sizes are checked first, so std::equal never reads past the end of b.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
}

// Callers pass a null error when they want no message.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string Reason(int err) {
  return std::strerror(err);
}

// A DOS name split into directory components and the final name. There are no drives on
// this host: a drive prefix ("C:") and a leading "\" both stand for the current directory,
// so "C:\DATA\X.DOC" is "DATA\X.DOC" below the project directory.
struct DosName {
  std::vector<std::string> dirs;
  std::string leaf;
};

DosName SplitDosName(std::string_view name) {
  // Only a colon in the second position marks a drive; "C:" is dropped.
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  DosName out;
  std::string part;
  auto flush = [&] {
    // Empty parts from doubled or leading separators are dropped, as is ".". ".." is kept as a
    // directory component.
    if (!part.empty() && part != ".") out.dirs.push_back(part);
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      part += c;
    }
  }
  // A name ending in "." or ".." names a directory, so it has no leaf, and every caller that needs
  // a file rejects it.
  if (part == "." || part == "..") {
    flush();
  } else {
    out.leaf = part;
  }
  return out;
}

// The entry of `dir` whose name equals `name` ignoring case. An exact match wins; among
// several others the first in name order, so the choice does not depend on directory order.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& name, bool wantDir) {
  std::error_code ec;
  auto fits = [&](const fs::path& p) {
    // An error reading the entry counts as neither a directory nor an existing file.
    bool isDir = fs::is_directory(p, ec);
    return wantDir ? isDir : (!isDir && fs::exists(p, ec));
  };
  // directory_iterator never yields "..", so ".." is joined directly instead of being searched
  // for.
  if (name == "..") return dir / "..";
  fs::path exact = dir / name;
  // The exact spelling is tried first and needs no directory scan.
  if (fits(exact)) return exact;
  std::optional<std::string> best;
  // An error ends the scan, and the best entry found so far still counts.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // Keeping the smallest name makes the choice stable: "Data" wins over "data", since 'D' sorts
    // before 'd'.
    if (SameNameIgnoringCase(entry, name) && fits(it->path()) && (!best || entry < *best)) {
      best = entry;
    }
  }
  if (!best) return std::nullopt;
  return dir / *best;
}

// Resolves the directory components. Missing ones are taken in upper case when `forWrite`,
// else the look-up fails.
std::optional<fs::path> ResolveDirs(const fs::path& cwd, const std::vector<std::string>& dirs,
                                    bool forWrite) {
  fs::path dir = cwd;
  // Once one directory is missing, every deeper one is too, so no more look-ups are made. Under a
  // missing "new", the name "new\sub" gives cwd/NEW/SUB.
  bool missing = false;
  for (const std::string& d : dirs) {
    std::optional<fs::path> found;
    if (!missing) found = FindEntry(dir, d, true);
    if (found) {
      dir = *found;
    } else if (forWrite) {
      missing = true;
      dir /= UpperName(d);
    } else {
      return std::nullopt;
    }
  }
  return dir;
}

std::optional<fs::path> LocateIn(const fs::path& base, std::string_view dosName) {
  DosName n = SplitDosName(dosName);
  // A name with no leaf, such as one ending in a separator, names no file.
  if (n.leaf.empty()) return std::nullopt;
  std::optional<fs::path> dir = ResolveDirs(base, n.dirs, false);
  if (!dir) return std::nullopt;
  return FindEntry(*dir, n.leaf, false);
}

// write may take fewer bytes than offered, so the loop continues with the rest; EINTR is retried.
bool WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file is read into a local string, so on failure the caller's bytes are left as they were.
bool ReadFile(const fs::path& path, std::string& bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open " + path.string() + ": " + Reason(errno));
    return false;
  }
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is kept before close, which may change it.
      int err = errno;
      ::close(fd);
      SetError(error, "cannot read " + path.string() + ": " + Reason(err));
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(data);
  return true;
}

// Creates a new temporary file beside the target. The name is short and fixed in form, so
// it fits wherever the target's name fits; O_EXCL never touches someone else's file.
int CreateTempBeside(const fs::path& dir, fs::path& tempPath) {
  // The process id in the stem keeps concurrent programs apart. Numbers 0..99 are tried in turn,
  // and any error other than EEXIST is returned at once with errno set by open.
  const std::string stem = "~DX" + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = dir / (stem + "_" + std::to_string(attempt) + ".TMP");
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // When all 100 names are taken, the failure reads as EEXIST.
  errno = EEXIST;
  return -1;
}

// Makes a completed rename durable; failure here does not undo the replacement.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Matches a DOS wildcard pattern against a name, ignoring case: "*" any run of characters,
// "?" exactly one. A pattern ending in ".*" also matches a name without a dot, as on DOS
// ("*.*" matches "README", "TRUCK.*" matches "TRUCK").
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Greedy matching with backtracking: on a mismatch, the last "*" absorbs one more character.
  // "A*C" against "ABBC" retries the "*" at n = 2, then at n = 3, and then matches "C".
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool DosPatternMatch(std::string_view pattern, std::string_view name) {
  if (WildcardMatch(pattern, name)) return true;
  // "TRUCK.*" is retried as "TRUCK", but only for names that contain no dot.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

}  // namespace

DosFiles::DosFiles(fs::path currentDirectory, std::vector<fs::path> dataDirs)
    : cwd_(std::move(currentDirectory)), dataDirs_(std::move(dataDirs)) {}

std::optional<fs::path> DosFiles::locate(std::string_view dosName) const {
  return LocateIn(cwd_, dosName);
}

std::optional<fs::path> DosFiles::locateData(std::string_view dosName) const {
  // The current directory is tried first, then the data directories in their given order; the
  // first match wins.
  if (auto here = LocateIn(cwd_, dosName)) return here;
  for (const fs::path& dir : dataDirs_) {
    if (auto there = LocateIn(dir, dosName)) return there;
  }
  return std::nullopt;
}

fs::path DosFiles::pathForWrite(std::string_view dosName) const {
  DosName n = SplitDosName(dosName);
  // With forWrite, ResolveDirs appends missing parts instead of failing, so it always returns a
  // path and the dereference holds.
  fs::path dir = *ResolveDirs(cwd_, n.dirs, true);
  // An existing file keeps its spelling on disk; a new one gets an upper-case leaf.
  if (auto existing = FindEntry(dir, n.leaf, false)) return *existing;
  return dir / UpperName(n.leaf);
}

bool DosFiles::readAll(std::string_view dosName, std::string& bytes, std::string* error) const {
  std::optional<fs::path> path = locate(dosName);
  if (!path) {
    SetError(error, std::string(dosName) + ": file not found in " + cwd_.string());
    return false;
  }
  return ReadFile(*path, bytes, error);
}

bool DosFiles::readDataFile(std::string_view dosName, std::string& bytes,
                            std::string* error) const {
  std::optional<fs::path> path = locateData(dosName);
  if (!path) {
    SetError(error, std::string(dosName) + ": file not found in " + cwd_.string() +
                        " nor in the data directories");
    return false;
  }
  return ReadFile(*path, bytes, error);
}

bool DosFiles::writeReplace(std::string_view dosName, std::string_view bytes,
                            std::string* error) const {
  // A name with no leaf is rejected before any path is built.
  if (SplitDosName(dosName).leaf.empty()) {
    SetError(error, "invalid file name \"" + std::string(dosName) + "\"");
    return false;
  }
  const fs::path target = pathForWrite(dosName);
  const fs::path dir = target.parent_path();
  fs::path temp;
  int fd = CreateTempBeside(dir, temp);
  if (fd < 0) {
    SetError(error, "cannot create a temporary file in " + dir.string() + ": " + Reason(errno));
    return false;
  }
  // The replacement keeps the permissions of the file it replaces.
  struct stat old {};
  // For a new target, stat fails and the temporary file keeps the mode given to open. The mask
  // 07777 copies the permission, setuid, setgid and sticky bits without the file type.
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  // step names the first stage that failed; later stages are skipped, but close always runs.
  const char* step = nullptr;
  if (!WriteAllTo(fd, bytes)) {
    step = "cannot write ";
  } else if (::fsync(fd) != 0) {
    step = "cannot flush ";
  }
  // errno from write or fsync is kept before close can overwrite it.
  int err = errno;
  if (::close(fd) != 0 && !step) {
    step = "cannot close ";
    err = errno;
  }
  // The rename runs only after every earlier stage succeeded. The temporary file sits in the
  // target's directory, so the rename replaces the target in one step.
  if (!step && ::rename(temp.c_str(), target.c_str()) != 0) {
    step = "cannot replace ";
    err = errno;
  }
  if (step) {
    ::unlink(temp.c_str());
    SetError(error, step + target.string() + ": " + Reason(err));
    return false;
  }
  // Runs only after a successful rename.
  SyncDirectory(dir);
  return true;
}

bool DosFiles::append(std::string_view dosName, std::string_view bytes, std::string* error) const {
  if (SplitDosName(dosName).leaf.empty()) {
    SetError(error, "invalid file name \"" + std::string(dosName) + "\"");
    return false;
  }
  const fs::path target = pathForWrite(dosName);
  // The file is created when it is missing. Bytes are appended in place with no temporary file, so
  // a failed write can leave part of them in the file.
  int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, "cannot open " + target.string() + ": " + Reason(errno));
    return false;
  }
  bool ok = WriteAllTo(fd, bytes);
  // errno from the write is kept before close can change it.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) SetError(error, "cannot append to " + target.string() + ": " + Reason(err));
  return ok;
}

bool DosFiles::erase(std::string_view dosName, std::string* error) const {
  std::optional<fs::path> path = locate(dosName);
  if (!path) {
    SetError(error, std::string(dosName) + ": file not found in " + cwd_.string());
    return false;
  }
  if (::unlink(path->c_str()) != 0) {
    SetError(error, "cannot erase " + path->string() + ": " + Reason(errno));
    return false;
  }
  return true;
}

std::vector<std::string> DosFiles::search(std::string_view pattern) const {
  DosName n = SplitDosName(pattern);
  std::vector<std::string> names;
  std::optional<fs::path> dir = ResolveDirs(cwd_, n.dirs, false);
  // A missing directory, or a pattern with no leaf, gives an empty list.
  if (!dir || n.leaf.empty()) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read is skipped.
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    // Host names differing only in case become the same upper-case name; the sort and unique below
    // leave one of them.
    if (DosPatternMatch(n.leaf, name)) names.push_back(UpperName(name));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  // A Ctrl-Z byte ends the text, and the bytes after it are ignored.
  std::size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    // CR, LF and CR LF each end a line, and a CR LF pair counts once: "a\r\nb\rc" gives "a", "b",
    // "c".
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end is kept. A final line end adds no empty line, and an empty text
  // gives no lines.
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

// Every line, the last one included, is ended with CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace durnax

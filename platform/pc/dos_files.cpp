#include "platform/pc/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/bytes/cp437.h"
#include "platform/pc/file_output.h"

namespace durnax {

namespace fs = std::filesystem;

namespace {

std::string UpperName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
}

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
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  DosName out;
  std::string part;
  auto flush = [&] {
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
    bool isDir = fs::is_directory(p, ec);
    return wantDir ? isDir : (!isDir && fs::exists(p, ec));
  };
  if (name == "..") return dir / "..";
  fs::path exact = dir / name;
  if (fits(exact)) return exact;
  std::optional<std::string> best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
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
  if (n.leaf.empty()) return std::nullopt;
  std::optional<fs::path> dir = ResolveDirs(base, n.dirs, false);
  if (!dir) return std::nullopt;
  return FindEntry(*dir, n.leaf, false);
}

// Reads a regular file, at most `maxBytes` of it. The kind is checked before the open, so a
// device is never opened, and again on the open file, so a name swapped in between is
// caught too; O_NONBLOCK keeps even that open from waiting for a FIFO's writer.
bool ReadFile(const fs::path& path, std::size_t maxBytes, std::string& bytes, std::string* error) {
  auto refuse = [&](const char* step, int err) {
    SetError(error, step + path.string() + ": " + Reason(err));
    return false;
  };
  auto notRegular = [&] {
    SetError(error, "cannot read " + path.string() + ": not a regular file");
    return false;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return refuse("cannot open ", errno);
  if (!S_ISREG(st.st_mode)) return notRegular();
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse("cannot open ", errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return notRegular();
  }
  std::string data;
  data.reserve(
      std::min<std::size_t>(maxBytes, static_cast<std::size_t>(std::max<off_t>(st.st_size, 0))));
  char buffer[65536];
  while (data.size() < maxBytes) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - data.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return refuse("cannot read ", err);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(data);
  return true;
}

bool CanOpen(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (!S_ISREG(st.st_mode)) return ::access(path.c_str(), R_OK) == 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Temporary names beside a target are short and fixed in form, so they fit wherever the
// target's name fits; they are taken exclusively, so someone else's file is never touched.
fs::path TempName(const fs::path& dir, int attempt) {
  return dir / ("~DX" + std::to_string(::getpid()) + "_" + std::to_string(attempt) + ".TMP");
}
constexpr int kTempAttempts = 100;

// Creates a new temporary file beside the target.
int CreateTempBeside(const fs::path& dir, fs::path& tempPath) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    tempPath = TempName(dir, attempt);
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A second name for an existing file, under which it survives being replaced. Fails on
// file systems without hard links; the file is then replaced without a way back.
bool LinkBackup(const fs::path& target, fs::path& backup) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    backup = TempName(target.parent_path(), attempt);
    if (::link(target.c_str(), backup.c_str()) == 0) return true;
    if (errno != EEXIST) break;
  }
  backup.clear();
  return false;
}

// Writes the complete new content into a temporary file beside `target`; the replacement
// keeps the permissions of the file it replaces. On failure nothing is left behind and
// `error` says why.
bool WriteTemp(const fs::path& target, std::string_view bytes, fs::path& temp, std::string* error) {
  const fs::path dir = target.parent_path();
  int fd = CreateTempBeside(dir, temp);
  if (fd < 0) {
    SetError(error, "cannot create a temporary file in " + dir.string() + ": " + Reason(errno));
    temp.clear();
    return false;
  }
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  const char* step = nullptr;
  if (!WriteAllTo(fd, bytes)) {
    step = "cannot write ";
  } else if (::fsync(fd) != 0) {
    step = "cannot flush ";
  }
  int err = errno;
  if (::close(fd) != 0 && !step) {
    step = "cannot close ";
    err = errno;
  }
  if (!step) return true;
  ::unlink(temp.c_str());
  temp.clear();
  SetError(error, step + target.string() + ": " + Reason(err));
  return false;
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
  if (auto here = LocateIn(cwd_, dosName)) return here;
  for (const fs::path& dir : dataDirs_) {
    if (auto there = LocateIn(dir, dosName)) return there;
  }
  return std::nullopt;
}

fs::path DosFiles::pathForWrite(std::string_view dosName) const {
  DosName n = SplitDosName(dosName);
  fs::path dir = *ResolveDirs(cwd_, n.dirs, true);
  if (auto existing = FindEntry(dir, n.leaf, false)) return *existing;
  return dir / UpperName(n.leaf);
}

bool DosFiles::canOpen(std::string_view dosName) const {
  const std::optional<fs::path> path = locate(dosName);
  return path && CanOpen(*path);
}

bool DosFiles::canOpenData(std::string_view dosName) const {
  const std::optional<fs::path> path = locateData(dosName);
  return path && CanOpen(*path);
}

bool DosFiles::readAll(std::string_view dosName, std::size_t maxBytes, std::string& bytes,
                       std::string* error) const {
  std::optional<fs::path> path = locate(dosName);
  if (!path) {
    SetError(error, std::string(dosName) + ": file not found in " + cwd_.string());
    return false;
  }
  return ReadFile(*path, maxBytes, bytes, error);
}

bool DosFiles::readDataFile(std::string_view dosName, std::size_t maxBytes, std::string& bytes,
                            std::string* error) const {
  std::optional<fs::path> path = locateData(dosName);
  if (!path) {
    SetError(error, std::string(dosName) + ": file not found in " + cwd_.string() +
                        " nor in the data directories");
    return false;
  }
  return ReadFile(*path, maxBytes, bytes, error);
}

bool DosFiles::writeReplace(std::string_view dosName, std::string_view bytes,
                            std::string* error) const {
  const NewContent file{dosName, bytes};
  return writeReplaceAll(std::span(&file, 1), nullptr, error);
}

bool DosFiles::writeReplaceAll(std::span<const NewContent> files, std::string* failedName,
                               std::string* error) const {
  struct Replacement {
    fs::path target, temp, backup;
    bool created = false;  // no file of that name before
  };
  std::vector<Replacement> pending;
  auto removeTemps = [&] {
    for (const Replacement& r : pending) {
      if (!r.temp.empty()) ::unlink(r.temp.c_str());
      if (!r.backup.empty()) ::unlink(r.backup.c_str());
    }
  };
  auto fail = [&](std::size_t index) {
    removeTemps();
    SetError(failedName, std::string(files[index].dosName));
    return false;
  };

  for (std::size_t i = 0; i < files.size(); ++i) {
    if (SplitDosName(files[i].dosName).leaf.empty()) {
      SetError(error, "invalid file name \"" + std::string(files[i].dosName) + "\"");
      return fail(i);
    }
    Replacement r;
    r.target = pathForWrite(files[i].dosName);
    // A FIFO or device under the name is no file of ours to replace; a directory is left to
    // the rename, which refuses it.
    std::error_code isDir;
    if (std::string why; !RegularOrNew(r.target, why) && !fs::is_directory(r.target, isDir)) {
      SetError(error, "cannot write " + r.target.string() + ": " + why);
      return fail(i);
    }
    if (!WriteTemp(r.target, files[i].bytes, r.temp, error)) return fail(i);
    pending.push_back(std::move(r));
  }

  for (std::size_t i = 0; i < pending.size(); ++i) {
    Replacement& r = pending[i];
    struct stat st {};
    r.created = ::lstat(r.target.c_str(), &st) != 0;
    if (!r.created && !S_ISDIR(st.st_mode)) LinkBackup(r.target, r.backup);
    if (::rename(r.temp.c_str(), r.target.c_str()) == 0) {
      r.temp.clear();
      continue;
    }
    const int err = errno;
    // Put back what this pass has replaced so far: the old files under their names again,
    // and no new file where there was none.
    for (std::size_t j = 0; j < i; ++j) {
      Replacement& done = pending[j];
      if (!done.backup.empty()) {
        // Should even this fail, the old content stays under its temporary name.
        ::rename(done.backup.c_str(), done.target.c_str());
        done.backup.clear();
      } else if (done.created) {
        ::unlink(done.target.c_str());
      }
    }
    SetError(error, "cannot replace " + r.target.string() + ": " + Reason(err));
    return fail(i);
  }
  removeTemps();
  fs::path synced;
  for (const Replacement& r : pending) {
    if (r.target.parent_path() == synced) continue;
    synced = r.target.parent_path();
    SyncDirectory(synced);
  }
  return true;
}

bool DosFiles::append(std::string_view dosName, std::string_view bytes, std::string* error) const {
  if (SplitDosName(dosName).leaf.empty()) {
    SetError(error, "invalid file name \"" + std::string(dosName) + "\"");
    return false;
  }
  const fs::path target = pathForWrite(dosName);
  std::string why;
  const int fd = OpenRegularForWrite(target, O_APPEND | O_CREAT, why);
  if (fd < 0) {
    SetError(error, "cannot open " + target.string() + ": " + why);
    return false;
  }
  bool ok = WriteAllTo(fd, bytes);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) SetError(error, "cannot append to " + target.string() + ": " + Reason(err));
  return ok;
}

bool DosFiles::canCreate(std::string_view dosName) const {
  if (SplitDosName(dosName).leaf.empty()) return false;
  const fs::path target = pathForWrite(dosName);
  const int fd =
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(target.c_str());
  return true;
}

bool DosFiles::makeDirectory(std::string_view dosName, std::string* error) const {
  if (SplitDosName(dosName).leaf.empty()) {
    SetError(error, "no directory name");
    return false;
  }
  const fs::path target = pathForWrite(dosName);
  if (::mkdir(target.c_str(), 0777) == 0) return true;
  const int err = errno;
  std::error_code ec;
  if (err == EEXIST && fs::is_directory(target, ec)) return true;
  SetError(error, "cannot make directory " + target.string() + ": " + Reason(err));
  return false;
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
  if (!dir || n.leaf.empty()) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (DosPatternMatch(n.leaf, name)) names.push_back(UpperName(name));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace durnax

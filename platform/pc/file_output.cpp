/*
 * Writes files without waiting on a FIFO or device under the name. RegularOrNew checks the name
 * with stat, and OpenRegularForWrite repeats that check. It then opens without blocking, checks
 * the descriptor with fstat and restores blocking mode. WriteAllTo loops until every byte is
 * written, and WriteWholeFile chains these steps and reports the first failure.
 */
#include "platform/pc/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace durnax {
namespace {

constexpr std::string_view kNotRegular = "not a regular file";

}  // namespace

bool RegularOrNew(const std::filesystem::path& path, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    why = std::strerror(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  why = kNotRegular;
  return false;
}

int OpenRegularForWrite(const std::filesystem::path& path, int flags, std::string& why) {
  if (!RegularOrNew(path, why)) return -1;
  // With O_NONBLOCK, a write-only open of a FIFO that has no reader fails at once instead of
  // waiting.
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  // The name may have changed since the stat, so the open file itself is checked too.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = kNotRegular;
    return -1;
  }
  // Writes to a regular file do not block anyway; the descriptor goes back to the usual mode
  // so that no caller meets a short write it does not expect.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& why) {
  const int fd = OpenRegularForWrite(path, O_CREAT | O_TRUNC, why);
  if (fd < 0) return false;
  bool ok = WriteAllTo(fd, bytes);
  // errno is saved before close can change it; a close error counts only when the writes
  // succeeded.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) why = std::strerror(err);
  return ok;
}

}  // namespace durnax

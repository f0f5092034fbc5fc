#include "platform/pc/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace durnax {
namespace {

// The name as one word of a shell command to copy: quoted when it holds anything a shell
// would read otherwise, a blank above all.
std::string ShellWord(const std::string& name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) ||
           (ch != '\0' && std::strchr("/._-+,:@%=", ch));
  });
  if (plain) return name;
  std::string word = "'";
  for (char ch : name) word += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return word + "'";
}

}  // namespace

bool ReadSecretFile(const std::filesystem::path& path, const std::string& shownName,
                    std::size_t minBytes, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                    std::string& error) {
  bytes.clear();
  error.clear();
  // Opened without following a final link and without waiting on a FIFO; the checks are
  // made on what was opened, so that nothing can be swapped in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOENT ? "not found" : std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
  } else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    error = "open to group or others: run chmod 600 " + ShellWord(shownName);
  } else if (st.st_size == 0) {
    error = "empty";
  } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    error = "larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    bytes.resize(maxBytes + 1);
    std::size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (got == bytes.size()) break;
    }
    if (error.empty()) {
      if (got > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
      } else if (got < minBytes) {
        error = got == 0 ? "empty" : "shorter than " + std::to_string(minBytes) + " bytes";
      } else {
        ok = true;
      }
    }
    if (!ok) std::fill(bytes.begin(), bytes.end(), 0);
    bytes.resize(ok ? got : 0);
  }
  ::close(fd);
  return ok;
}

}  // namespace durnax

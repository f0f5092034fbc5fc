#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/process_end.h"

namespace durnax::testing {

// A child process that is always ended and reaped, whatever the test does.
class Child {
 public:
  // Runs `argv` in `dir` with standard output to `outFile`; standard error goes to a pipe
  // when `pipeErr`, to `errFile` otherwise.
  Child(const std::vector<std::string>& argv, const std::filesystem::path& dir,
        const std::filesystem::path& outFile, const std::filesystem::path& errFile, bool pipeErr) {
    int fds[2] = {-1, -1};
    if (pipeErr && ::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = pipeErr ? fds[1] : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      int devNull = ::open("/dev/null", O_RDONLY);
      ::dup2(devNull, 0);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    if (pipeErr) {
      ::close(fds[1]);
      errPipe_ = fds[0];
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    stop();
    if (errPipe_ >= 0) ::close(errPipe_);
  }

  bool started() const { return pid_ > 0; }

  // Reads standard error until a line starting with `prefix` arrives; its rest.
  std::optional<std::string> awaitLine(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      std::size_t nl;
      while ((nl = errText_.find('\n')) != std::string::npos) {
        std::string line = errText_.substr(0, nl);
        errText_.erase(0, nl + 1);
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
      }
      pollfd p{errPipe_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(errPipe_, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      errText_.append(buf, static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }

  // Waits for the exit status; ends the process and gives -1 when it takes longer.
  int wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int st = 0;
      const pid_t r = ::waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      }
      if (r < 0 || std::chrono::steady_clock::now() >= until) break;
      ::usleep(20000);
    }
    stop();
    return -1;
  }

 private:
  void stop() {
    EndChildProcess(pid_, 1000);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int errPipe_ = -1;
  std::string errText_;
};

// Starts convsim in `dir` on a free loopback port, with `options`; it ends by itself after
// `seconds`, should a test fail to end it. The port, or empty when it did not start.
inline std::string StartConvsim(const std::filesystem::path& dir, int seconds,
                                const std::vector<std::string>& options,
                                std::unique_ptr<Child>& sim) {
  const std::filesystem::path convsim =
      std::filesystem::path(DURNAX_BINARY).parent_path() / "convsim";
  std::vector<std::string> args = {convsim.string(), "--listen", "127.0.0.1:0",
                                   "--duration=" + std::to_string(seconds)};
  args.insert(args.end(), options.begin(), options.end());
  sim = std::make_unique<Child>(args, dir, dir / "sim.out", std::filesystem::path{}, true);
  if (!sim->started()) return {};
  const auto where = sim->awaitLine("convsim: listening on ", std::chrono::seconds(10));
  return where ? where->substr(where->rfind(':') + 1) : std::string{};
}

}  // namespace durnax::testing

#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace durnax::bench {

// CPU time (user + system) a running process has used so far, in seconds, from
// /proc/PID/stat; negative when the process is gone.
double ProcessCpuSecondsOf(pid_t pid);

// A program started as a user starts it: its own process in its own directory, standard
// output and error to files there. Ended (SIGTERM, then SIGKILL) and reaped on destruction.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // The share of one core the process used over `span` of wall time, in per cent.
  double cpuPercentOver(std::chrono::milliseconds span);
  void stop();

 private:
  pid_t pid_ = -1;
};

// Waits until `path` exists or `limit` passes; true when it appeared.
bool AwaitFile(const std::filesystem::path& path, std::chrono::milliseconds limit);

// convsim from `binaries`, listening on a free loopback port, started in `dir` with the
// extra arguments; the port it took, or 0 when it did not start.
std::uint16_t StartConvsim(std::unique_ptr<ChildProcess>& sim,
                           const std::filesystem::path& binaries, const std::filesystem::path& dir,
                           const std::vector<std::string>& extra = {});

// The software version the shipped simulator description reports.
std::string SimulatorVersion();

}  // namespace durnax::bench

#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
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

}  // namespace durnax::bench

/*
 * Helpers for benchmarks that run a program as a separate process and measure it.
 * ProcessCpuSecondsOf reads a process's user plus system CPU time from its /proc stat line.
 * ChildProcess forks and execs a program in its own directory with output going to files, and
 * cpuPercentOver samples that CPU time before and after a sleep. StartConvsim starts the simulator
 * on port 0 and learns the port it took by polling the child's stderr file. AwaitFile waits for a
 * file that a script writes, and SimulatorVersion reads the version line of the shipped simulator
 * description.
 */
#include "bench/process_cpu_sampler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/harness/process_end.h"

namespace durnax::bench {

double ProcessCpuSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  // A stat file that cannot be read yields -1, which callers take to mean the process is gone.
  if (!std::getline(in, text)) return -1;
  // The command name in parentheses may hold blanks; the fields after it are plain.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the ')' and the blank after it, so the stream starts at the state field.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // State is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  // Both are counted in clock ticks, and dividing by ticks per second gives seconds: 250 ticks at
  // 100 per second is 2.5 s.
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  pid_ = ::fork();
  // The parent keeps the child's pid, or -1 when fork failed, and returns; only the child runs the
  // rest.
  if (pid_ != 0) return;
  // Exit status 126 marks a directory that could not be entered, and 127 below marks a failed
  // exec, so the two can be told apart.
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  // The names are relative and so land in `dir` after the chdir; standard input reads /dev/null.
  const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = ::open("/dev/null", O_RDONLY);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

ChildProcess::~ChildProcess() {
  stop();
}

bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  // WNOHANG polls without blocking. A child that has been reaped sets pid_ to -1, so later calls
  // do not touch a pid that may be reused.
  if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

double ChildProcess::cpuPercentOver(std::chrono::milliseconds span) {
  // The CPU seconds used between the two samples are divided by the measured wall time: 0.3 s of
  // CPU over 30 s gives 1 per cent. If either sample is negative, the process ended and the result
  // is -1.
  const double cpu0 = ProcessCpuSecondsOf(pid_);
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(span);
  const double cpu1 = ProcessCpuSecondsOf(pid_);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (cpu0 < 0 || cpu1 < 0) return -1;
  return 100.0 * (cpu1 - cpu0) / wall;
}

void ChildProcess::stop() {
  // After the harness has ended the child, pid_ is cleared, so the destructor's later stop acts on
  // -1.
  durnax::testing::EndChildProcess(pid_, 2000);
  pid_ = -1;
}

bool AwaitFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // Polls every 50 ms; an error from exists counts as the file not being there yet.
  while (std::chrono::steady_clock::now() < until) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::uint16_t StartConvsim(std::unique_ptr<ChildProcess>& sim,
                           const std::filesystem::path& binaries, const std::filesystem::path& dir,
                           const std::vector<std::string>& extra) {
  // Port 0 lets the system choose a free port, which the child then reports on stderr.
  std::vector<std::string> args = {(binaries / "convsim").string(), "--listen", "127.0.0.1:0"};
  args.insert(args.end(), extra.begin(), extra.end());
  sim = std::make_unique<ChildProcess>(args, dir);
  const std::string prefix = "convsim: listening on ";
  for (int i = 0; i < 100; ++i) {
    std::ifstream err(dir / "stderr.txt");
    std::string line;
    while (std::getline(err, line))
      if (line.rfind(prefix, 0) == 0)
        return static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
    ::usleep(50000);
  }
  // 0 means no port was reported; sim still holds the child, and its destructor ends it.
  return 0;
}

std::string SimulatorVersion() {
  std::ifstream in(std::filesystem::path(DURNAX_SOURCE_DIR) / "data/sim/converter.txt");
  std::string line;
  // 8 is the length of "VERSION=". If neither the file nor the line is there, the result is empty.
  while (std::getline(in, line))
    if (line.rfind("VERSION=", 0) == 0) return line.substr(8);
  return {};
}

}  // namespace durnax::bench

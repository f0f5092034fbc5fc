// The fuzz targets' own engine for compilers without libFuzzer: it runs every file of the
// corpus given on the command line, then random mutations of them (no coverage feedback)
// until -runs or -max_total_time is reached. It takes the libFuzzer options CI passes, so a
// target is run the same way whichever engine it was built with. An input that crashes the
// target is left in "crash-PID" in the current directory.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being run, for the crash handler; written there with async-signal-safe calls.
const Bytes* g_current = nullptr;
char g_crashFile[64];

void OnCrash(int signal) {
  if (g_current) {
    int fd = ::open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ssize_t ignored = ::write(fd, g_current->data(), g_current->size());
      ::close(fd);
      static constexpr char kSaved[] = "\nfuzz target crashed; the input is in ";
      ignored = ::write(STDERR_FILENO, kSaved, sizeof kSaved - 1);
      ignored = ::write(STDERR_FILENO, g_crashFile, std::strlen(g_crashFile));
      ignored = ::write(STDERR_FILENO, "\n", 1);
      (void)ignored;
    }
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Collect(const std::filesystem::path& path, std::vector<Bytes>& corpus) {
  if (std::filesystem::is_directory(path)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
      if (entry.is_regular_file()) corpus.push_back(ReadBytes(entry.path()));
  } else if (std::filesystem::is_regular_file(path)) {
    corpus.push_back(ReadBytes(path));
  }
}

// One random change of the kinds that find faults in readers of counted, fixed-size and
// text records: a flipped bit, an extreme byte, bytes inserted, removed or repeated, a
// piece of another input.
void Mutate(Bytes& b, const std::vector<Bytes>& corpus, std::mt19937_64& rng,
            std::size_t maxLength) {
  auto below = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  static constexpr std::uint8_t kExtremes[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFE, '\r', '\n', ' ', '#'};
  switch (rng() % 7) {
    case 0:
      if (!b.empty()) b[below(b.size())] ^= static_cast<std::uint8_t>(1u << below(8));
      break;
    case 1:
      if (!b.empty()) b[below(b.size())] = kExtremes[below(std::size(kExtremes))];
      break;
    case 2:
      if (!b.empty()) b[below(b.size())] = static_cast<std::uint8_t>(rng());
      break;
    case 3:
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(below(b.size() + 1)),
               static_cast<std::uint8_t>(rng()));
      break;
    case 4:
      if (!b.empty()) {
        std::size_t at = below(b.size()), n = 1 + below(std::min<std::size_t>(b.size() - at, 64));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                b.begin() + static_cast<std::ptrdiff_t>(at + n));
      }
      break;
    case 5:
      if (!b.empty()) {
        std::size_t at = below(b.size()), n = 1 + below(std::min<std::size_t>(b.size() - at, 64));
        Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(at + n));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(below(b.size() + 1)), piece.begin(),
                 piece.end());
      }
      break;
    default: {
      const Bytes& other = corpus[below(corpus.size())];
      if (other.empty()) break;
      std::size_t from = below(other.size()), n = 1 + below(other.size() - from);
      std::size_t at = below(b.size() + 1);
      b.resize(std::max(b.size(), at + n));
      std::copy_n(other.begin() + static_cast<std::ptrdiff_t>(from), n,
                  b.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    }
  }
  if (b.size() > maxLength) b.resize(maxLength);
}

bool Option(const char* arg, const char* name, long long& value) {
  const std::size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = std::atoll(arg + n + 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  long long runs = -1, seconds = 0, seed = 1, maxLength = 1 << 20, ignored = 0;
  std::vector<Bytes> corpus;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (Option(a, "-runs", runs) || Option(a, "-max_total_time", seconds) ||
        Option(a, "-seed", seed) || Option(a, "-max_len", maxLength))
      continue;
    if (a[0] == '-') {
      Option(a, a, ignored);  // another engine's option
      continue;
    }
    Collect(a, corpus);
  }
  if (corpus.empty()) corpus.push_back({});

  std::snprintf(g_crashFile, sizeof g_crashFile, "crash-%d", static_cast<int>(::getpid()));
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, OnCrash);

  const auto start = std::chrono::steady_clock::now();
  long long executions = 0;
  auto runOne = [&](const Bytes& b) {
    g_current = &b;
    LLVMFuzzerTestOneInput(b.data(), b.size());
    ++executions;
  };
  for (const Bytes& b : corpus) runOne(b);

  std::mt19937_64 rng(static_cast<std::uint64_t>(seed));
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  while ((runs < 0 || executions < runs) && (seconds <= 0 ? runs >= 0 : elapsed() < seconds)) {
    Bytes b = corpus[rng() % corpus.size()];
    for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n)
      Mutate(b, corpus, rng, static_cast<std::size_t>(maxLength));
    runOne(b);
  }
  g_current = nullptr;
  std::printf("Done %lld runs in %.0f second(s), no crash\n", executions, elapsed());
  return 0;
}

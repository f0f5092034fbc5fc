// The FIFO switch-off tools quelt1, queltb and queltstop: each writes 0x00 to the FIFO
// control register of the first serial port, which switches its receive and transmit FIFOs
// off. The three differ only in what they print around the write; the build compiles this
// one file once per tool with DURNAX_FIFO_TOOL set to the tool's name.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr unsigned kCom1Base = 0x3F8;
constexpr unsigned kFifoControlRegister = 2;  // write-only, at base + 2
constexpr std::uint8_t kFifosOff = 0x00;      // bit 0 clear: both FIFOs off

// The port-access device: a file whose byte at offset N is I/O port N.
constexpr const char* kDefaultPortDevice = "/dev/port";
constexpr const char* kPortDeviceVariable = "DURNAX_PORT_DEVICE";

struct Tool {
  std::string_view name;
  const char* beforeWrite;  // printed before the port write
  const char* afterWrite;   // printed after a successful write
};

constexpr Tool kTools[] = {
    {"quelt1", "", "\n\nCOM1 FIFO has been disabled. \n Leaving.."},
    {"queltb", "", ""},
    {"queltstop", "Disabling port1 FIFOs\n", ""},
};

constexpr int FindTool(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kTools)); ++i) {
    if (kTools[i].name == name) return i;
  }
  return -1;
}

#ifndef DURNAX_FIFO_TOOL
#error "DURNAX_FIFO_TOOL must name the tool this program is built as"
#endif
constexpr int kToolIndex = FindTool(DURNAX_FIFO_TOOL);
static_assert(kToolIndex >= 0, "DURNAX_FIFO_TOOL names no known tool");
constexpr const Tool& kTool = kTools[kToolIndex];

// Writes one byte to an I/O port through the port-access device. The device is opened
// without truncation and written at the port's offset only, so a plain file stands in for it.
bool WritePort(const char* device, unsigned port, std::uint8_t value, std::string& reason) {
  int fd = ::open(device, O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ssize_t n;
  do {
    n = ::pwrite(fd, &value, 1, static_cast<off_t>(port));
  } while (n < 0 && errno == EINTR);
  int err = errno;
  bool ok = (n == 1);
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) reason = (n == 0) ? "nothing was written" : std::strerror(err);
  return ok;
}

void Print(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

constexpr int kExitUsage = 2;

#ifndef DURNAX_VERSION
#error "DURNAX_VERSION must give the version the tools report"
#endif

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "Usage: %s [--help | --version]\n"
               "Switches off the receive and transmit FIFOs of the UART at COM1 (I/O base 0x3F8)\n"
               "by writing 0x00 to its FIFO control register, port 0x3FA, through %s\n"
               "(or the device named by %s). Needs root or CAP_SYS_RAWIO.\n"
               "\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n"
               "\n"
               "Exit status: 0 when the byte was written, 1 when it could not be written,\n"
               "2 for a usage error.\n",
               kTool.name.data(), kDefaultPortDevice, kPortDeviceVariable);
}

// The tools take no arguments beyond --help and --version, which answer without touching
// the port: anything else is refused before the write, so a mistyped option never switches
// the FIFOs off unasked. Returns -1 to go on to the write, or the exit status.
int ParseArguments(int argc, char** argv) {
  if (argc <= 1) return -1;
  const std::string_view arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    PrintUsage(stdout);
    return EXIT_SUCCESS;
  }
  if (argc == 2 && arg == "--version") {
    std::printf("%s %s\n", kTool.name.data(), DURNAX_VERSION);
    return EXIT_SUCCESS;
  }
  if (argc > 2) {
    std::fprintf(stderr, "%s: too many arguments\n", kTool.name.data());
  } else {
    const bool option = arg.size() > 1 && arg[0] == '-';
    std::fprintf(stderr, "%s: %s %s\n", kTool.name.data(),
                 option ? "unknown option" : "unexpected argument", argv[1]);
  }
  std::fprintf(stderr, "Try '%s --help'.\n", kTool.name.data());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (int code = ParseArguments(argc, argv); code >= 0) return code;
  const char* device = std::getenv(kPortDeviceVariable);
  if (device == nullptr || *device == '\0') device = kDefaultPortDevice;
  const unsigned port = kCom1Base + kFifoControlRegister;

  Print(kTool.beforeWrite);
  std::string reason;
  if (!WritePort(device, port, kFifosOff, reason)) {
    std::fprintf(stderr, "%s: cannot write port 0x%X through %s: %s\n", kTool.name.data(), port,
                 device, reason.c_str());
    return EXIT_FAILURE;
  }
  Print(kTool.afterWrite);
  return EXIT_SUCCESS;
}

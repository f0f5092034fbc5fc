// convsim: the converter simulator as a program of its own, for a second PC or a bench.
//   convsim --listen 127.0.0.1:5000 [options]   the two-byte TCP protocol, one client at a time
//   convsim --device /dev/ttyUSB1 [options]     a real line: headers with space parity, data
//                                               with mark parity
// Typed on its standard input, "i" switches the converter's ignition off and on.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/bytes/long_option.h"
#include "platform/frontend/console_input.h"
#include "platform/pc/clock.h"
#include "platform/real6/number_text.h"
#include "platform/serial/host_serial_termios.h"
#include "platform/serial/tcp_stream.h"
#include "sim/converter_line.h"
#include "sim/sim_options.h"
#include "sim/wire.h"

namespace {

using namespace durnax;
using namespace durnax::sim;

// The line's characters are written in batches at most this often: the tool reads them
// as from a real line, at the line's rate, whenever they come.
constexpr Micros kBatch = Millis(20);
// Without anything to send, a look at the end of the run at least this often.
constexpr Micros kLongestSleep = kMicrosPerSecond;

// When to wake next: for the next character to send, not sooner than a batch from now;
// without a peer to send to, only for a peer (or input, which ends the sleep anyway).
Micros NextWake(ConverterLine& line, Micros now, bool peer, double duration) {
  Micros wake = now + kLongestSleep;
  if (peer) wake = std::min(wake, std::max(line.nextArrival(), now + kBatch));
  if (duration > 0) wake = std::min(wake, static_cast<Micros>(duration * 1e6) + 1);
  return wake;
}

// The keys of the bench: "i" switches the ignition (on a terminal, followed by Enter).
void RunConsoleKeys(ConsoleInput& console, ConverterLine& line) {
  for (char key : console.take()) {
    if (key != 'i' && key != 'I') continue;
    Converter& converter = line.converter();
    converter.setIgnition(!converter.ignition());
    std::fprintf(stderr, "convsim: ignition %s\n", converter.ignition() ? "on" : "off");
  }
}

void Usage() {
  std::fprintf(stderr,
               "usage: convsim --listen HOST:PORT [options]\n"
               "       convsim --device PATH [options]\n"
               "options (--key=VALUE or --key VALUE; durnax --link sim:key=VALUE,... takes\n"
               "the same keys):\n%s"
               "  --duration=SEC         end after SEC seconds\n"
               "keys on standard input: i (and Enter) switches the ignition off and on\n",
               SimOptionHelp("--").c_str());
}

int RunTcp(ConverterLine& line, Clock& clock, ConsoleInput& console, const std::string& where,
           double duration, bool wholeFrames) {
  std::string host, error;
  std::uint16_t port = 0;
  // Port 0 lets the system choose; the port taken is printed.
  if (!SplitHostPort(where, host, port) && where.size() > 2 &&
      where.compare(where.size() - 2, 2, ":0") == 0) {
    host = where.substr(0, where.size() - 2);
    port = 0;
  } else if (host.empty()) {
    std::fprintf(stderr, "convsim: bad address \"%s\"\n", where.c_str());
    return 2;
  }
  TcpListener listener;
  if (!listener.listen(host, port, error)) {
    std::fprintf(stderr, "convsim: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "convsim: listening on %s:%u\n", host.c_str(), listener.port());
  TcpStream client;
  std::vector<TimedChar> chars;
  std::vector<std::uint8_t> in, out;
  for (;;) {
    const Micros now = clock.now();
    if (duration > 0 && now > static_cast<Micros>(duration * 1e6)) return 0;
    // The converter talks whether anyone listens; a new client hears it from now on.
    chars.clear();
    if (wholeFrames)
      line.produceWholeFrames(now, chars);
    else
      line.produceUntil(now, chars);
    if (!client.open()) {
      const int fd = listener.accept();
      if (fd >= 0) {
        client = TcpStream(fd);
        std::fprintf(stderr, "convsim: client connected\n");
      }
    } else {
      out.clear();
      for (const TimedChar& t : chars) {
        out.push_back(TcpLineStatus(t.c));
        out.push_back(t.c.byte);
      }
      in.clear();
      const bool alive = client.write(out.data(), out.size()) && client.read(in);
      for (std::uint8_t b : in) line.receive(b, now);
      if (!alive) std::fprintf(stderr, "convsim: client left\n");
    }
    RunConsoleKeys(console, line);
    clock.sleepUntil(NextWake(line, clock.now(), client.open(), duration),
                     {client.open() ? client.fd() : listener.fd(), console.fd()});
  }
}

int RunDevice(ConverterLine& line, Clock& clock, ConsoleInput& console, const std::string& path,
              const SimOptions& options, double duration) {
  std::string error;
  auto device = TermiosSerialBackend::open(path, error);
  if (!device) {
    std::fprintf(stderr, "convsim: %s\n", error.c_str());
    return 1;
  }
  if (!device->configure(LineSettings{options.baud, 8, 1, Parity::Mark})) {
    if (!device->markParityWorks())
      std::fprintf(stderr,
                   "convsim: %s does not support mark parity: the ninth bit that marks frame "
                   "headers cannot be sent (a pseudo-terminal cannot carry it)\n",
                   path.c_str());
    else
      std::fprintf(stderr, "convsim: %s\n", device->lastError().c_str());
    return 1;
  }
  std::fprintf(stderr, "convsim: sending on %s at %u baud\n", path.c_str(), options.baud);
  std::vector<TimedChar> chars;
  std::vector<LineChar> received;
  for (;;) {
    const Micros now = clock.now();
    if (duration > 0 && now > static_cast<Micros>(duration * 1e6)) return 0;
    chars.clear();
    line.produceUntil(now, chars);
    for (const TimedChar& t : chars) device->sendWithNinthBit(t.c.byte, t.c.ninthBit);
    received.clear();
    device->poll(now, received);
    for (const LineChar& c : received) line.receive(c.byte, now);
    const std::string notice = device->takeNotice();
    if (!notice.empty()) std::fprintf(stderr, "convsim: %s\n", notice.c_str());
    RunConsoleKeys(console, line);
    clock.sleepUntil(NextWake(line, clock.now(), true, duration),
                     {device->inputFd(), console.fd()});
  }
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  std::string listen, device, error;
  double duration = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    if (arg.rfind("--", 0) != 0) {
      std::fprintf(stderr, "convsim: unexpected argument \"%s\"\n", arg.c_str());
      Usage();
      return 2;
    }
    LongOption option = SplitLongOption(arg);
    const std::string key = option.name.substr(2);
    std::string value = option.value.value_or("");
    if (!option.value && !IsSimFlag(key)) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "convsim: --%s needs a value\n", key.c_str());
        return 2;
      }
      value = argv[++i];
    }
    if (key == "listen") {
      listen = value;
    } else if (key == "device") {
      device = value;
    } else if (key == "duration") {
      // Up to a year: far beyond any test run, and the microseconds still fit.
      if (!ParseDecimalNumber(value, duration) || duration < 0 || duration > 366.0 * 86400) {
        std::fprintf(stderr, "convsim: bad value \"%s\" for --duration\n", value.c_str());
        return 2;
      }
    } else if (!SetSimOption(options, key, value, error)) {
      std::fprintf(stderr, "convsim: %s\n", error.c_str());
      return 2;
    }
  }
  if (listen.empty() == device.empty()) {
    Usage();
    return 2;
  }
  ConverterDescription description;
  const auto dir = options.dataDir.empty() ? DefaultDescriptionDirectory() : options.dataDir;
  if (!LoadConverterDescription(dir, description, error)) {
    std::fprintf(stderr, "convsim: %s\n", error.c_str());
    return 1;
  }
  Clock clock(Clock::Mode::Real);
  ConverterLine line(std::move(description), options, clock.now());
  ConsoleInput console;
  return listen.empty() ? RunDevice(line, clock, console, device, options, duration)
                        : RunTcp(line, clock, console, listen, duration, options.wholeFrames);
}

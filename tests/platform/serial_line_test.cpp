/*
 * These tests cover the host side of a serial line. They check how a received byte and its ninth
 * bit become a status byte against the receiver's parity. They check how the kernel's parity-mark
 * escapes are undone, and how a missing ninth bit is noticed. Two backends are then driven through
 * the same poll interface: a TCP connection carrying status and byte pairs, and a termios device
 * on a pseudo terminal. Each backend is polled with the current clock time and appends LineChar
 * values; PollFor repeats that on the real clock. The termios backend must also restore the
 * device's settings on close and on a crash.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <thread>
#include <tuple>

#include "platform/pc/clock.h"
#include "platform/pc/serial_backend.h"
#include "platform/serial/host_serial_mark_decoder.h"
#include "platform/serial/host_serial_tcp.h"
#include "platform/serial/host_serial_termios.h"
#include "platform/serial/tcp_stream.h"
#include "tests/harness/pseudo_terminal.h"

namespace durnax {
namespace {

// In the expected values, 0x01 is a received byte, 0x04 is added when the ninth bit disagrees with
// the parity the receiver expects, and 0x08 marks a framing error. For example, Even with 0x03 has
// two one bits, so the expected parity bit is 0: a clear ninth bit gives 0x01 and a set one gives
// 0x05.
TEST(ReceivedStatus, NinthBitAgainstTheReceiversParity) {
  struct Case {
    Parity parity;
    std::uint8_t byte;
    bool ninth;
    std::uint8_t want;
  };
  const Case cases[] = {
      {Parity::Mark, 0x12, true, 0x01},
      {Parity::Mark, 0x12, false, 0x05},
      {Parity::Space, 0x12, true, 0x05},
      {Parity::Space, 0x12, false, 0x01},
      {Parity::Even, 0x03, false, 0x01},
      {Parity::Even, 0x03, true, 0x05},
      {Parity::Odd, 0x01, false, 0x01},
      {Parity::Odd, 0x01, true, 0x05},
      // Without parity the ninth bit is where the stop bit belongs.
      {Parity::None, 0x12, true, 0x01},
      {Parity::None, 0x12, false, 0x09},
  };
  for (const Case& c : cases) {
    // The fields are rate, data bits, stop bits and parity. The line's rate and the sender's rate
    // are both 9600, so only parity decides.
    const LineSettings s{9600, 8, 1, c.parity};
    EXPECT_EQ(ReceivedStatus(s, 9600, c.byte, c.ninth), c.want)
        << int(c.parity) << " " << int(c.byte) << " " << c.ninth;
  }
  // A baud rate far off gives framing errors on most characters.
  int framing = 0;
  // Here the two rates differ by a factor of two, so more than half of the 256 bytes must come out
  // with a framing error.
  for (int b = 0; b < 256; ++b)
    framing += (ReceivedStatus({9600, 8, 1, Parity::Mark}, 19200, b, true) & 0x08) ? 1 : 0;
  EXPECT_GT(framing, 128);
  // A difference of about 1% is accepted; one of about 4% is not.
  EXPECT_TRUE(BaudRatesAgree(9700, 9600));
  EXPECT_FALSE(BaudRatesAgree(10000, 9600));
}

// With PARMRK, the kernel sends FF FF for a literal FF, and FF 00 followed by x for a byte x
// received with a parity or framing error; that byte comes out marked. The decoder must keep a
// partial escape between feeds. In the last case, FF at the end of one read and 00 in the next
// still mark E2, and a final FF FF split across two reads is one plain FF.
TEST(ParmrkDecoder, UndoesTheKernelsEscapes) {
  struct Case {
    std::vector<std::vector<std::uint8_t>> reads;
    std::vector<MarkedByte> want;
  };
  const Case cases[] = {
      {{{0x01, 0x02}}, {{0x01, false}, {0x02, false}}},
      {{{0xFF, 0xFF, 0x07}}, {{0xFF, false}, {0x07, false}}},
      {{{0xFF, 0x00, 0x07, 0x34}}, {{0x07, true}, {0x34, false}}},
      {{{0xFF, 0x00, 0x00}}, {{0x00, true}}},
      {{{0xFF, 0x00, 0xFF}}, {{0xFF, true}}},
      // Escapes cut between reads.
      {{{0x01, 0xFF}, {0x00}, {0xE2, 0xFF}, {0xFF}}, {{0x01, false}, {0xE2, true}, {0xFF, false}}},
  };
  for (const Case& c : cases) {
    // A fresh decoder for each case, so no half-read escape carries over between cases.
    ParmrkDecoder d;
    std::vector<MarkedByte> got;
    for (const auto& r : c.reads) d.feed(r.data(), r.size(), got);
    EXPECT_EQ(got, c.want);
  }
}

TEST(NinthBitMonitor, NoticesAnAdapterThatLosesTheNinthBit) {
  NinthBitMonitor healthy;
  // A mixed stream, one marked byte in three, never raises an alarm.
  for (int i = 0; i < 10000; ++i) EXPECT_FALSE(healthy.observe(i % 3 == 0));
  EXPECT_FALSE(healthy.suspect());

  NinthBitMonitor allMarked;
  int alarms = 0;
  // Two hundred marked bytes in a row raise the alarm once, not once per byte.
  for (int i = 0; i < 200; ++i) alarms += allMarked.observe(true) ? 1 : 0;
  EXPECT_EQ(alarms, 1);
  EXPECT_NE(allMarked.text().find("ninth bit"), std::string::npos);

  NinthBitMonitor noneMarked;
  // A run of kUnmarkedRun bytes without the ninth bit is enough to make the monitor suspicious.
  for (int i = 0; i < NinthBitMonitor::kUnmarkedRun; ++i) noneMarked.observe(false);
  EXPECT_TRUE(noneMarked.suspect());
}

// Polls a backend on the host clock until `want` characters came or a second passed.
std::vector<LineChar> PollFor(SerialBackend& b, std::size_t want) {
  // The test waits up to one real second. Each pass sleeps until the backend's input descriptor is
  // readable or 2 ms have passed, so it returns as soon as the wanted count arrives.
  Clock clock(Clock::Mode::Real);
  std::vector<LineChar> got;
  const Micros end = clock.now() + kMicrosPerSecond;
  while (got.size() < want && clock.now() < end) {
    b.poll(clock.now(), got);
    clock.sleepUntil(clock.now() + Millis(2), {b.inputFd()});
  }
  return got;
}

TEST(TcpSerialBackend, CarriesStatusBytePairsAndPlainBytesBack) {
  TcpListener listener;
  std::string error;
  ASSERT_TRUE(listener.listen("127.0.0.1", 0, error)) << error;
  TcpSerialBackend backend("127.0.0.1", listener.port());
  Clock clock(Clock::Mode::Real);
  std::vector<LineChar> none;
  // The first poll starts the non-blocking connect; the listener is then tried for up to about a
  // second.
  backend.poll(clock.now(), none);  // starts connecting
  int fd = -1;
  for (int i = 0; i < 500 && fd < 0; ++i) {
    fd = listener.accept();
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(fd, 0);
  TcpStream peer(fd);
  // Seven bytes are three status and byte pairs plus a lone status 0x11. The 0x11 must wait in the
  // backend until the 0x00 sent below completes its pair.
  const std::uint8_t pairs[] = {0x05, 0xE2, 0x01, 0x02, 0x09, 0x77, 0x11};  // odd: one pending
  ASSERT_TRUE(peer.write(pairs, sizeof pairs));
  auto got = PollFor(backend, 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].status, 0x05);
  EXPECT_EQ(got[0].byte, 0xE2);
  EXPECT_EQ(got[2].status, 0x09);
  const std::uint8_t rest[] = {0x00};
  peer.write(rest, 1);
  got = PollFor(backend, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, 0x11);

  // Sending goes out as plain bytes, without status bytes, so the peer reads exactly 1B A5.
  backend.send(0x1B, 0);
  backend.send(0xA5, 0);
  std::vector<std::uint8_t> in;
  for (int i = 0; i < 500 && in.size() < 2; ++i) {
    peer.read(in);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(in, (std::vector<std::uint8_t>{0x1B, 0xA5}));

  peer.close();  // the line goes silent; the loss is told once
  got = PollFor(backend, 1);
  EXPECT_TRUE(got.empty());
  EXPECT_NE(backend.takeNotice().find("lost"), std::string::npos);
  EXPECT_TRUE(backend.takeNotice().empty());
}

TEST(TcpSerialBackend, ARefusedConnectionIsToldOnceAndRetriedQuietly) {
  // The listener is bound to a free port and then destroyed, so every connection attempt to that
  // port is refused.
  std::uint16_t port = 0;
  {
    TcpListener listener;
    std::string error;
    ASSERT_TRUE(listener.listen("127.0.0.1", 0, error)) << error;
    port = listener.port();
  }  // the port is free again: nobody listens
  TcpSerialBackend backend("127.0.0.1", port);
  Clock clock(Clock::Mode::Real);
  std::vector<std::string> notices;
  // Three reconnect intervals mean several attempts, yet only one notice is allowed, and its text
  // is fixed exactly.
  const Micros end = clock.now() + 3 * TcpSerialBackend::kReconnectInterval;
  while (clock.now() < end) {
    std::vector<LineChar> none;
    backend.poll(clock.now(), none);
    if (std::string n = backend.takeNotice(); !n.empty()) notices.push_back(n);
    clock.sleepUntil(clock.now() + Millis(5), {});
  }
  ASSERT_EQ(notices.size(), 1u);
  std::string expected = "Cannot connect to 127.0.0.1:";
  expected += std::to_string(port);
  expected += ": Connection refused";
  EXPECT_EQ(notices[0], expected);
}

using testing::PseudoTerminal;

TEST(TermiosSerialBackend, WorksOnAPseudoTerminal) {
  const PseudoTerminal pty;
  ASSERT_GE(pty.master, 0);
  const int master = pty.master;
  const std::string& slave = pty.slave;
  std::string error;
  auto backend = TermiosSerialBackend::open(slave, error);
  ASSERT_TRUE(backend) << error;
  // A device that does not keep mark parity is reported, once, with the reason.
  if (!backend->configure({9600, 8, 1, Parity::Mark})) {
    EXPECT_FALSE(backend->markParityWorks());
    EXPECT_NE(backend->takeNotice().find("mark parity"), std::string::npos);
  }
  EXPECT_TRUE(backend->configure({9600, 8, 1, Parity::None})) << backend->lastError();
  // The device is opened exclusively, so a second open of the same path fails with "in use".
  EXPECT_FALSE(TermiosSerialBackend::open(slave, error)) << "a second open must fail";
  EXPECT_NE(error.find("in use"), std::string::npos) << error;

  const std::uint8_t data[] = {0x12, 0xFF, 0x00};
  ASSERT_EQ(write(master, data, sizeof data), 3);
  const auto got = PollFor(*backend, 3);
  ASSERT_EQ(got.size(), 3u);
  // The escape that the line discipline wrote for FF is decoded back to one FF with a plain status
  // of 0x01.
  EXPECT_EQ(got[1].byte, 0xFF);  // escaped as FF FF by the line discipline, decoded again
  EXPECT_EQ(got[1].status, 0x01);

  backend->send(0x1B, 0);
  std::uint8_t back = 0;
  for (int i = 0; i < 500 && read(master, &back, 1) != 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(back, 0x1B);
  backend.reset();

  // /dev/null is not a terminal, so open refuses it with its own message.
  EXPECT_FALSE(TermiosSerialBackend::open("/dev/null", error));
  EXPECT_NE(error.find("not a serial device"), std::string::npos) << error;
}

std::tuple<tcflag_t, tcflag_t, tcflag_t> Mode(const std::string& device) {
  return testing::TerminalMode(device);
}

TEST(TermiosSerialBackend, PutsTheDevicesSettingsBackOnCloseAndOnACrash) {
  const PseudoTerminal pty;
  ASSERT_GE(pty.master, 0);
  const std::string& slave = pty.slave;
  const auto before = Mode(slave);
  std::string error;
  {
    // Inside this block the backend changes the modes. Its destruction at the closing brace must
    // put back exactly the modes seen before.
    auto backend = TermiosSerialBackend::open(slave, error);
    ASSERT_TRUE(backend) << error;
    ASSERT_TRUE(backend->configure({115200, 8, 1, Parity::None}));
    ASSERT_NE(Mode(slave), before);
  }
  EXPECT_EQ(Mode(slave), before);

  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    // Core dumps are turned off so the deliberate crash leaves no core file. Exit code 2 means
    // set-up failed, and 3 means raise returned without ending the process.
    setrlimit(RLIMIT_CORE, &noCore);
    auto backend = TermiosSerialBackend::open(slave, error);
    if (!backend || !backend->configure({115200, 8, 1, Parity::None})) _exit(2);
    raise(SIGSEGV);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the crash returned";
#if !defined(__SANITIZE_ADDRESS__)
  // The crash goes on to the handler before ours, here the default action; under the address
  // sanitizer that handler is the sanitizer's, which ends the process its own way.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
#endif
  // Even after a SIGSEGV, the device's modes are those from before the child opened it.
  EXPECT_EQ(Mode(slave), before);
}

}  // namespace
}  // namespace durnax

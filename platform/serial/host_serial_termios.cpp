/*
 * Drives a host serial device. open takes the device exclusively, records its settings in a
 * SerialLineGuard before lowering its latency, and notes the kernel's error counters as a
 * baseline. apply writes the raw character format and reads it back to see whether the driver kept
 * it. Each poll drains the nonblocking reads through the PARMRK decoder. It uses the counters'
 * increase to split the marks into headers and framing errors, and adds breaks and an overrun
 * flag.
 */
#include "platform/serial/host_serial_termios.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace durnax {

namespace {

// The latency timer of a USB adapter that has one, empty otherwise.
std::string LatencyTimerFile(const std::string& device) {
  // The sysfs name is the device's file name; e.g. /dev/ttyUSB0 gives
  // /sys/class/tty/ttyUSB0/device/latency_timer. The error_code keeps exists from throwing.
  const std::string tty = std::filesystem::path(device).filename().string();
  const std::filesystem::path timer = "/sys/class/tty/" + tty + "/device/latency_timer";
  std::error_code ec;
  return std::filesystem::exists(timer, ec) ? timer.string() : std::string();
}

}  // namespace

unsigned TermiosSpeed(std::uint32_t baud) {
  switch (baud) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return 0;
  }
}

std::unique_ptr<TermiosSerialBackend> TermiosSerialBackend::open(const std::string& path,
                                                                 std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // errno is kept before the strings are built, since those calls may change it.
    const int e = errno;
    if (e == ENOENT || e == ENODEV || e == ENXIO)
      error = "Serial device " + path + " not found";
    else if (e == EACCES || e == EPERM)
      error = "No permission to open " + path +
              ": add the user to the dialout group (sudo usermod -aG dialout $USER) and log in "
              "again";
    else if (e == EBUSY)
      error = "Serial device " + path + " is in use by another program";
    else
      error = "Cannot open " + path + ": " + std::strerror(e);
    return nullptr;
  }
  termios t{};
  if (!isatty(fd) || tcgetattr(fd, &t) != 0) {
    ::close(fd);
    error = path + " is not a serial device";
    return nullptr;
  }
  // flock keeps out programs that lock the device, and TIOCEXCL refuses further opens of the tty.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    error = "Serial device " + path + " is in use by another program";
    return nullptr;
  }
  auto backend = std::unique_ptr<TermiosSerialBackend>(new TermiosSerialBackend(path, fd));
  // The guard records the settings before lowerLatency changes the flags and the timer, so what it
  // puts back is the device's own state.
  backend->guard_ = std::make_unique<SerialLineGuard>(fd, LatencyTimerFile(path));
  backend->lowerLatency();
  serial_icounter_struct ic{};
  // The counters at open are the baseline, so poll reports only their increase. Without them every
  // mark counts as a header, and no breaks or overruns are reported.
  if (ioctl(fd, TIOCGICOUNT, &ic) == 0) {
    backend->haveCounters_ = true;
    backend->frameCount_ = ic.frame;
    backend->breakCount_ = ic.brk;
    backend->overrunCount_ = ic.overrun + ic.buf_overrun;
  }
  return backend;
}

TermiosSerialBackend::~TermiosSerialBackend() {
  // Restored while fd_ is still open, since the guard writes the settings through that descriptor.
  guard_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void TermiosSerialBackend::lowerLatency() {
  serial_struct ss{};
  if (ioctl(fd_, TIOCGSERIAL, &ss) == 0) {
    ss.flags |= ASYNC_LOW_LATENCY;
    ioctl(fd_, TIOCSSERIAL, &ss);
  }
  // USB adapters of the FTDI kind buffer received bytes up to 16 ms unless told otherwise.
  const std::string timer = LatencyTimerFile(path_);
  if (!timer.empty()) {
    std::ofstream out(timer);
    if (out) out << "1\n";
  }
}

bool TermiosSerialBackend::apply(const LineSettings& s, bool drainFirst) {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) {
    setError(std::string("Cannot read the settings of ") + path_ + ": " + std::strerror(errno));
    return false;
  }
  cfmakeraw(&t);
  // IGNBRK keeps breaks out of the byte stream; poll takes them from TIOCGICOUNT instead.
  t.c_iflag = INPCK | PARMRK | IGNBRK;  // no IGNPAR, ISTRIP or BRKINT: errors stay visible
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  t.c_cflag |= CREAD | CLOCAL;
  switch (s.dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    default:
      t.c_cflag |= CS8;
      break;
  }
  if (s.stopBits == 2) t.c_cflag |= CSTOPB;
  switch (s.parity) {
    case Parity::Mark:
      // CMSPAR fixes the parity bit: with PARODD it is always 1 (mark), without it always 0
      // (space).
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case Parity::Space:
      t.c_cflag |= PARENB | CMSPAR;
      break;
    case Parity::Even:
      t.c_cflag |= PARENB;
      break;
    case Parity::Odd:
      t.c_cflag |= PARENB | PARODD;
      break;
    case Parity::None:
      break;
  }
  // With VMIN and VTIME at 0, read returns at once with whatever is buffered, possibly nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const unsigned speed = TermiosSpeed(s.baud);
  if (speed == 0) {
    setError("Baud rate " + std::to_string(s.baud) + " is not supported by " + path_);
    return false;
  }
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  if (tcsetattr(fd_, drainFirst ? TCSADRAIN : TCSANOW, &t) != 0) {
    setError("Cannot set up " + path_ + ": " + std::strerror(errno));
    return false;
  }
  // A driver may drop flags it cannot do without failing tcsetattr, so the settings are read back
  // and compared.
  termios back{};
  tcgetattr(fd_, &back);
  const tcflag_t want = t.c_cflag & (PARENB | CMSPAR | PARODD | CSIZE);
  if ((back.c_cflag & (PARENB | CMSPAR | PARODD | CSIZE)) != want ||
      (back.c_iflag & (INPCK | PARMRK)) != (INPCK | PARMRK)) {
    if (s.parity == Parity::Mark || s.parity == Parity::Space) {
      markParityOk_ = false;
      setNotice(path_ + " does not support mark parity: frame headers cannot be recognised");
    }
    setError(path_ + " did not take the character format");
    return false;
  }
  return true;
}

bool TermiosSerialBackend::configure(const LineSettings& s) {
  settings_ = s;
  arrivals_.setCharacterTime(CharacterTime(s));
  // True unless space parity, as apply sets the line, so that sendWithNinthBit knows when it must
  // switch.
  currentNinth_ = s.parity != Parity::Space;
  if (!apply(s, false)) return false;
  setError({});
  return true;
}

void TermiosSerialBackend::send(std::uint8_t byte, Micros) {
  if (::write(fd_, &byte, 1) != 1) setError(std::string("Write failed: ") + std::strerror(errno));
}

bool TermiosSerialBackend::sendWithNinthBit(std::uint8_t byte, bool ninthBit) {
  // Parity changes only when the bit differs from the last one, after queued bytes have drained.
  // E.g. a header (1) then data (0) switches once, and further data bytes need no switch.
  if (ninthBit != currentNinth_) {
    LineSettings s = settings_;
    s.parity = ninthBit ? Parity::Mark : Parity::Space;
    if (!apply(s, true)) return false;
    currentNinth_ = ninthBit;
  }
  return ::write(fd_, &byte, 1) == 1;
}

void TermiosSerialBackend::poll(Micros now, std::vector<LineChar>& out) {
  const std::size_t firstRead = out.size();
  scratch_.clear();
  std::uint8_t buf[1024];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      decoder_.feed(buf, static_cast<std::size_t>(n), scratch_);
      // A short read took all there was: another would only find the line empty.
      if (static_cast<std::size_t>(n) < sizeof buf) break;
      continue;
    }
    // Interrupted reads are retried; an empty line (EAGAIN) or any other error ends the batch.
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  int framing = 0, breaks = 0, overruns = 0;
  if (haveCounters_) {
    serial_icounter_struct ic{};
    if (ioctl(fd_, TIOCGICOUNT, &ic) == 0) {
      // Increases of the cumulative counters since the last poll or open.
      framing = ic.frame - frameCount_;
      breaks = ic.brk - breakCount_;
      overruns = static_cast<int>(ic.overrun + ic.buf_overrun) - overrunCount_;
      frameCount_ = ic.frame;
      breakCount_ = ic.brk;
      overrunCount_ = ic.overrun + ic.buf_overrun;
    }
  }
  // The kernel marks parity and framing errors alike; the counters say how many of the
  // marks were framing errors, which are taken to be the last ones of the batch.
  int marks = 0;
  for (const MarkedByte& m : scratch_) marks += m.marked ? 1 : 0;
  // Framing errors are clamped to the marks seen; e.g. 5 marks and 2 framing errors give 3 headers
  // (parity error), then 2 framing errors.
  const int headerMarks = marks - std::clamp(framing, 0, marks);
  int seenMarks = 0;
  bool first = true;
  for (const MarkedByte& m : scratch_) {
    std::uint8_t status = line_status::kDataReady;
    if (m.marked) {
      status |= seenMarks++ < headerMarks ? line_status::kParityError : line_status::kFramingError;
    }
    // An overrun is flagged once, on the first character of the batch.
    if (first && overruns > 0) status |= line_status::kOverrun;
    first = false;
    out.push_back({now, status, m.byte});
    if (monitor_.observe(m.marked)) setNotice(monitor_.text());
  }
  // Each break becomes a zero character with the break status, after the batch's data.
  for (int i = 0; i < breaks; ++i)
    out.push_back(
        {now, static_cast<std::uint8_t>(line_status::kDataReady | line_status::kBreak), 0});
  arrivals_.stamp(now, out, firstRead);
}

}  // namespace durnax

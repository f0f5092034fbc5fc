#include "platform/frontend/terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/bytes/text_wrap.h"
#include "platform/frontend/terminal/terminal_graphics.h"
#include "platform/frontend/terminal/terminal_guard.h"
#include "platform/frontend/terminal/terminal_keys.h"
#include "platform/frontend/terminal/terminal_painter.h"
#include "platform/pc/machine.h"

namespace durnax {
namespace {

// Alternate screen, no auto-wrap (so the last cell never scrolls), cursor off, cleared.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";
// How long the bytes of an escape sequence may straggle before what came is taken as is
// (so a lone Esc is Esc).
constexpr std::chrono::milliseconds kSequenceWait{25};
constexpr int kProbeTimeoutMs = 300;

using SteadyClock = std::chrono::steady_clock;

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    return false;
  }
  return true;
}

// Reads what is waiting without blocking; false at end of input.
bool ReadAvailable(int fd, std::string& into, int timeoutMs = 0) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) return true;
    if (r <= 0) return true;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    timeoutMs = 0;
  }
}

class TerminalFrontend : public Frontend {
 public:
  explicit TerminalFrontend(const TerminalFrontendOptions& options)
      : options_(options), painter_(BrightAsBold()) {}
  ~TerminalFrontend() override { release(); }

  void start(Machine&) override {
    if (started_) return;
    started_ = true;
    const termios* saved = nullptr;
    if (isatty(options_.inputFd) && tcgetattr(options_.inputFd, &saved_) == 0) {
      saved = &saved_;
      termios raw = saved_;
      raw.c_iflag &=
          ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
      raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
      raw.c_cflag |= CS8;
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      tcsetattr(options_.inputFd, TCSANOW, &raw);
    }
    ArmTerminalGuard(options_.inputFd, saved, options_.outputFd, kLeaveScreen);
    WriteAll(options_.outputFd, kEnterScreen);
    if (saved && options_.probeGraphics) probeSixel();
    readSize();
    painter_.invalidate();
  }

  void present(Machine& machine) override {
    if (!started_) return;
    out_.clear();
    if (TakeTerminalResize()) {
      readSize();
      out_ += kClear;
      painter_.invalidate();
      pictureShown_ = false;
    }
    if (tooSmall()) {
      if (!tooSmallShown_) showTooSmall();
      flush();
      return;
    }
    if (tooSmallShown_) {
      tooSmallShown_ = false;
      out_ += kClear;
      painter_.invalidate();
    }
    const TextVideo& video = machine.video;
    if (video.mode == TextVideo::kModeGraphics && sixel_) {
      showPicture(machine.vga);
    } else if (video.mode == TextVideo::kModeGraphics) {
      GraphicsToBlocks(machine.vga, grid_);
      painter_.paint(grid_, 1, 1, false, out_);
    } else {
      if (pictureShown_) {
        pictureShown_ = false;
        out_ += kClear;
        painter_.invalidate();
      }
      TextToGrid(video, grid_);
      painter_.paint(grid_, video.cursorColumn, video.cursorRow, video.cursorVisible(), out_);
    }
    flush();
  }

  void pumpInput(Machine& machine) override {
    if (!started_) return;
    if (options_.inputFd < 0) return;
    if (!ReadAvailable(options_.inputFd, pending_) && !haltDelivered_) {
      // The terminal is gone: end as if the window were closed.
      haltDelivered_ = true;
      machine.halt(0);
    }
    decode(machine);
  }

  int inputFd() const override { return options_.inputFd; }

  void toneChanged(unsigned hz) override {
    if (started_ && hz > 0 && toneHz_ == 0) WriteAll(options_.outputFd, "\a");
    toneHz_ = hz;
  }

  void stop(Machine&) override { release(); }

 private:
  bool tooSmall() const { return columns_ < TextVideo::kColumns || rows_ < TextVideo::kRows; }

  static bool BrightAsBold() {
    const char* term = std::getenv("TERM");
    return term && std::strncmp(term, "linux", 5) == 0;
  }

  void release() {
    if (!started_) return;
    started_ = false;
    ReleaseTerminalGuard();
  }

  void flush() {
    if (!out_.empty()) WriteAll(options_.outputFd, out_);
    out_.clear();
  }

  void readSize() {
    columns_ = options_.columns;
    rows_ = options_.rows;
    winsize size{};
    if ((columns_ <= 0 || rows_ <= 0) && ioctl(options_.outputFd, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0 && size.ws_row > 0) {
      columns_ = size.ws_col;
      rows_ = size.ws_row;
    }
    if (columns_ <= 0 || rows_ <= 0) {
      columns_ = TextVideo::kColumns;
      rows_ = TextVideo::kRows;
    }
  }

  void showTooSmall() {
    tooSmallShown_ = true;
    painter_.invalidate();
    pictureShown_ = false;
    out_ += "\x1b[0m\x1b[2J\x1b[?25l";
    std::string text = "The terminal is " + std::to_string(columns_) + "x" + std::to_string(rows_) +
                       " characters; DURNAX needs at least 80x25. Please enlarge it.";
    int row = 1;
    for (const std::string& line : WrapText(text, static_cast<std::size_t>(columns_))) {
      if (row > rows_) break;
      out_ += "\x1b[" + std::to_string(row++) + ";1H" + line;
    }
  }

  // Sends what changed since the picture was last sent: the bands of the changed area over
  // the picture the terminal shows, or the whole picture when there is none yet or its
  // colours changed.
  void showPicture(const VgaPlanes& vga) {
    std::optional<PixelArea> area;
    bool whole = !pictureShown_ || !shownPlanes_ || !samePalette(vga);
    if (!whole) {
      area = ChangedArea(*shownPlanes_, vga.planes);
      if (!area) return;
    }
    if (!shownPlanes_) shownPlanes_ = std::make_unique<decltype(vga.planes)>();
    *shownPlanes_ = vga.planes;
    shownPalette_ = vga.palette;
    if (!pictureShown_) out_ += "\x1b[?25l";
    // Sixel display mode: the picture starts at the top left and never scrolls the screen.
    out_ += "\x1b[?80h\x1b[H";
    out_ += whole ? GraphicsToSixel(vga) : GraphicsToSixel(vga, *area);
    out_ += "\x1b[?80l";
    pictureShown_ = true;
    painter_.invalidate();
  }

  bool samePalette(const VgaPlanes& vga) const {
    for (int i = 0; i < 16; ++i) {
      const auto &a = vga.palette[i], &b = shownPalette_[i];
      if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
    }
    return true;
  }

  // Asks for the primary device attributes; attribute 4 means sixel pictures. Keys typed
  // meanwhile stay in the input.
  void probeSixel() {
    const char* term = std::getenv("TERM");
    if (term && std::strncmp(term, "linux", 5) == 0) return;
    WriteAll(options_.outputFd, "\x1b[c");
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
    std::string input;
    for (;;) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) break;
      if (!ReadAvailable(options_.inputFd, input, static_cast<int>(left.count()))) break;
      std::size_t start = input.find("\x1b[?");
      if (start == std::string::npos) continue;
      std::size_t end = input.find('c', start);
      if (end == std::string::npos) continue;
      std::string params = ";";
      params.append(input, start + 3, end - start - 3);
      params += ';';
      sixel_ = params.find(";4;") != std::string::npos;
      input.erase(start, end - start + 1);
      break;
    }
    pending_ += input;
  }

  void decode(Machine& machine) {
    if (pending_.empty()) return;
    keys_.clear();
    std::size_t used = DecodeTerminalKeys(pending_, false, keys_);
    pending_.erase(0, used);
    auto now = SteadyClock::now();
    if (pending_.empty()) {
      waitingSince_.reset();
    } else if (used > 0 || !waitingSince_) {
      waitingSince_ = now;
    } else if (now - *waitingSince_ >= kSequenceWait) {
      DecodeTerminalKeys(pending_, true, keys_);
      pending_.clear();
      waitingSince_.reset();
    }
    // Keys typed while the screen cannot be shown would act on a screen nobody sees.
    if (tooSmall()) return;
    for (KeyPair key : keys_) machine.keyboard.push(key);
  }

  TerminalFrontendOptions options_;
  TerminalPainter painter_;
  TerminalGrid grid_{};
  termios saved_{};
  bool started_ = false;
  bool haltDelivered_ = false;
  bool tooSmallShown_ = false;
  bool sixel_ = false;
  bool pictureShown_ = false;
  std::unique_ptr<std::array<std::array<std::uint8_t, VgaPlanes::kPlaneBytes>, 4>> shownPlanes_;
  std::array<VgaPlanes::Rgb, 16> shownPalette_{};
  int columns_ = TextVideo::kColumns;
  int rows_ = TextVideo::kRows;
  unsigned toneHz_ = 0;
  std::string out_;
  std::string pending_;
  std::vector<KeyPair> keys_;
  std::optional<SteadyClock::time_point> waitingSince_;
};

}  // namespace

bool TerminalAvailable() {
  return isatty(0) && isatty(1);
}

std::unique_ptr<Frontend> MakeTerminalFrontend(std::string* error) {
  if (!TerminalAvailable()) {
    if (error) *error = "standard input and output must be a terminal for --ui term";
    return nullptr;
  }
  return MakeTerminalFrontendOn(TerminalFrontendOptions{});
}

std::unique_ptr<Frontend> MakeTerminalFrontendOn(const TerminalFrontendOptions& options) {
  return std::make_unique<TerminalFrontend>(options);
}

}  // namespace durnax

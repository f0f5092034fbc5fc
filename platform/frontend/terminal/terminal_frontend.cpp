/*
 * Runs the program full-screen in a terminal. start puts the input in raw mode, arms the guard
 * that restores the terminal, enters the alternate screen and settles the graphics mode. present
 * builds each frame in out_ and writes it in one go, and pumpInput reads the waiting bytes and
 * decodes them into key pairs for the machine. The text screen goes through the painter; the
 * graphics screen goes as symbols, sixel or kitty pictures, each compared against the last picture
 * sent. startOver clears the screen and forgets what was sent after resizes and mode switches, and
 * release undoes start.
 */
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
#include "platform/frontend/screen_image.h"
#include "platform/frontend/terminal/kitty_graphics.h"
#include "platform/frontend/terminal/terminal_graphics.h"
#include "platform/frontend/terminal/terminal_guard.h"
#include "platform/frontend/terminal/terminal_keys.h"
#include "platform/frontend/terminal/terminal_painter.h"
#include "platform/frontend/terminal/terminal_picture.h"
#include "platform/pc/machine.h"

namespace durnax {
namespace {

// Alternate screen, no auto-wrap (so the last cell never scrolls), cursor off, cleared.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
// Handed to the terminal guard in start, which arms it before kEnterScreen is written.
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";
// How long the bytes of an escape sequence may straggle before what came is taken as is
// (so a lone Esc is Esc).
constexpr std::chrono::milliseconds kSequenceWait{25};
// How long the graphics probe waits for the terminal's answers.
constexpr int kProbeTimeoutMs = 300;
// A terminal that does not say its pixel size has cells about twice as high as wide.
constexpr double kUsualCellAspect = 2.0;

using SteadyClock = std::chrono::steady_clock;

// Loops until everything is written: retries on EINTR, waits up to 100 ms for room on EAGAIN and
// tries again, and gives false on any other error or on a write of zero bytes.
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
  // Only the first poll may wait timeoutMs; once data came, the rest is drained with zero waits. A
  // timeout or poll error still returns true, and a read error other than EINTR or EAGAIN returns
  // false like end of input.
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
      : options_(options), painter_(BrightAsBold()), graphics_(options.graphics) {}
  ~TerminalFrontend() override { release(); }

  void start(Machine&) override {
    // A second start does nothing until release clears started_.
    if (started_) return;
    started_ = true;
    const termios* saved = nullptr;
    // Raw mode only on a terminal whose settings could be read. VMIN and VTIME of 0 make reads
    // return at once, and with ISIG and IXON off, Ctrl+C and Ctrl+S reach the program as bytes.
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
    // The guard gets the saved settings, or null when there are none, together with the sequence
    // that leaves the screen.
    ArmTerminalGuard(options_.inputFd, saved, options_.outputFd, kLeaveScreen);
    WriteAll(options_.outputFd, kEnterScreen);
    // Probing needs raw input (saved set) to read the answers; otherwise automatic becomes
    // symbols.
    if (graphics_ == TerminalGraphics::kAutomatic)
      graphics_ = saved && options_.probeGraphics ? probeGraphics() : TerminalGraphics::kSymbols;
    readSize();
    painter_.invalidate();
  }

  void present(Machine& machine) override {
    if (!started_) return;
    out_.clear();
    // A resize since the last frame means a new size and a full redraw.
    if (TakeTerminalResize()) {
      readSize();
      startOver();
    }
    // While the terminal is smaller than the text screen, only the notice is shown and it is
    // written once; when the terminal grows back, the screen starts over.
    if (tooSmall()) {
      if (!tooSmallShown_) showTooSmall();
      flush();
      return;
    }
    if (tooSmallShown_) {
      tooSmallShown_ = false;
      startOver();
    }
    const TextVideo& video = machine.video;
    Shown shown = Shown::kText;
    if (video.mode == TextVideo::kModeGraphics)
      shown = graphics_ == TerminalGraphics::kKitty   ? Shown::kKitty
              : graphics_ == TerminalGraphics::kSixel ? Shown::kSixel
                                                      : Shown::kSymbols;
    // Changing between text and a graphics form clears the screen so nothing of the other stays.
    if (shown != shown_) {
      startOver();
      shown_ = shown;
    }
    switch (shown) {
      case Shown::kSixel:
        showSixel(machine.vga);
        break;
      case Shown::kKitty:
        showKitty(machine.vga);
        break;
      case Shown::kSymbols:
        showSymbols(machine.vga);
        break;
      case Shown::kText:
      case Shown::kNothing:
        TextToGrid(video, grid_);
        painter_.paint(grid_, video.cursorColumn, video.cursorRow, video.cursorVisible(), out_);
        break;
    }
    flush();
  }

  void pumpInput(Machine& machine) override {
    if (!started_) return;
    if (options_.inputFd < 0) return;
    // End of input halts the machine once; haltDelivered_ keeps later calls from halting again.
    // Bytes already read are still decoded.
    if (!ReadAvailable(options_.inputFd, pending_) && !haltDelivered_) {
      // The terminal is gone: end as if the window were closed.
      haltDelivered_ = true;
      machine.halt(0);
    }
    decode(machine);
  }

  int inputFd() const override { return options_.inputFd; }

  void toneChanged(unsigned hz) override {
    // The bell rings only when a tone starts after silence; a change of pitch or a stop rings
    // nothing.
    if (started_ && hz > 0 && toneHz_ == 0) WriteAll(options_.outputFd, "\a");
    toneHz_ = hz;
  }

  void stop(Machine&) override { release(); }

 private:
  // What the terminal shows now.
  enum class Shown { kNothing, kText, kSymbols, kSixel, kKitty };

  bool tooSmall() const { return columns_ < TextVideo::kColumns || rows_ < TextVideo::kRows; }

  // Passed to the painter; true only when TERM begins with "linux".
  static bool BrightAsBold() {
    const char* term = std::getenv("TERM");
    return term && std::strncmp(term, "linux", 5) == 0;
  }

  // Runs once per start, so the destructor after stop does nothing. Kitty pictures are deleted
  // before the guard puts the terminal back.
  void release() {
    if (!started_) return;
    started_ = false;
    if (shown_ == Shown::kKitty) WriteAll(options_.outputFd, kKittyDeleteAll);
    ReleaseTerminalGuard();
  }

  void flush() {
    if (!out_.empty()) WriteAll(options_.outputFd, out_);
    out_.clear();
  }

  // The terminal is cleared and everything is sent anew.
  void startOver() {
    // Also drops the copy of the picture sent and the laid-out size, so the next graphics frame is
    // laid out again and sent whole.
    if (shown_ == Shown::kKitty) out_ += kKittyDeleteAll;
    out_ += kClear;
    painter_.invalidate();
    shown_ = Shown::kNothing;
    pictureSent_.reset();
    layoutColumns_ = layoutRows_ = 0;
  }

  // Given options take priority over the terminal's size. The cell aspect is a cell's pixel height
  // over its width: 800x600 pixels over 100x30 cells give (600/30)/(800/100) = 20/8 = 2.5. With no
  // size at all, the text screen's size is used.
  void readSize() {
    columns_ = options_.columns;
    rows_ = options_.rows;
    cellAspect_ = options_.cellAspect > 0 ? options_.cellAspect : kUsualCellAspect;
    winsize size{};
    if (ioctl(options_.outputFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      if (columns_ <= 0 || rows_ <= 0) {
        columns_ = size.ws_col;
        rows_ = size.ws_row;
      }
      if (options_.cellAspect <= 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0)
        cellAspect_ = (static_cast<double>(size.ws_ypixel) / size.ws_row) /
                      (static_cast<double>(size.ws_xpixel) / size.ws_col);
    }
    if (columns_ <= 0 || rows_ <= 0) {
      columns_ = TextVideo::kColumns;
      rows_ = TextVideo::kRows;
    }
  }

  // Wraps the notice to the terminal's width and stops at its last row; the painter is invalidated
  // because the screen it knew was cleared.
  void showTooSmall() {
    tooSmallShown_ = true;
    painter_.invalidate();
    shown_ = Shown::kNothing;
    out_ += "\x1b[0m\x1b[2J\x1b[?25l";
    std::string text = "The terminal is " + std::to_string(columns_) + "x" + std::to_string(rows_) +
                       " characters; DURNAX needs at least 80x25. Please enlarge it.";
    int row = 1;
    for (const std::string& line : WrapText(text, static_cast<std::size_t>(columns_))) {
      if (row > rows_) break;
      out_ += "\x1b[" + std::to_string(row++) + ";1H" + line;
    }
  }

  // The layout of the picture for the terminal's size, made anew after a resize.
  const PictureLayout& layout() {
    // Layout, screen grid and texts are remade only when the size differs from the one laid out;
    // startOver zeroes that size to force it. All ones in textsShown_ makes the texts count as
    // changed.
    if (layoutColumns_ != columns_ || layoutRows_ != rows_) {
      layoutColumns_ = columns_;
      layoutRows_ = rows_;
      symbols_.setLayout(LayOutPicture(columns_, rows_, cellAspect_));
      screen_.resize(columns_, rows_);
      textsShown_ = ~std::uint64_t{0};
    }
    return symbols_.layout();
  }

  // The cells of the picture that changed, and the texts over them; the symbols are made
  // from the picture without the texts, which stand there as characters.
  void showSymbols(const VgaPlanes& vga) {
    const auto now = SteadyClock::now();
    // Once a picture was sent, another goes out only after pictureInterval.
    if (pictureSent_ && now - lastPicture_ < options_.pictureInterval) return;
    const PictureLayout& where = layout();
    const bool newPicture = takeNewPicture(vga);
    // Nothing to send when planes, palette and texts are all as last shown.
    if (!newPicture && textsShown_ == vga.texts.version()) return;
    lastPicture_ = now;
    textsShown_ = vga.texts.version();
    const std::vector<LegibleText> texts = FindLegibleTexts(vga);
    // The texts are erased from a copy of the planes, so the symbols show what lies under them,
    // and the texts are then placed as characters over the symbols.
    if (!withoutTexts_) withoutTexts_ = std::make_unique<VgaPlanes>();
    withoutTexts_->planes = vga.planes;
    withoutTexts_->palette = vga.palette;
    EraseTexts(*withoutTexts_, texts);
    symbols_.update(*withoutTexts_);
    const TerminalGrid& picture = symbols_.cells();
    // The whole grid is blanked, the picture's cells are copied at the layout's offset, the texts
    // are placed, and the grid is painted with the cursor hidden.
    std::fill(screen_.cells.begin(), screen_.cells.end(), TerminalCell{});
    for (int r = 0; r < where.rows; ++r)
      std::copy_n(&picture.at(0, r), where.columns, &screen_.at(where.left, where.top + r));
    PlaceTexts(vga, texts, where, screen_);
    painter_.paint(screen_, 1, 1, false, out_);
  }

  // True when the picture differs from the one sent last, which it then becomes.
  bool takeNewPicture(const VgaPlanes& vga) {
    // Equal planes and palette leave the copy as it is; otherwise the copy, allocated once, takes
    // the new picture.
    if (pictureSent_ && pictureSent_->planes == vga.planes && samePalette(vga)) return false;
    if (!pictureSent_) pictureSent_ = std::make_unique<SentPicture>();
    pictureSent_->planes = vga.planes;
    pictureSent_->palette = vga.palette;
    return true;
  }

  bool samePalette(const VgaPlanes& vga) const {
    for (int i = 0; i < 16; ++i) {
      const auto &a = vga.palette[i], &b = pictureSent_->palette[i];
      if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
    }
    return true;
  }

  // The whole picture as a PNG over the picture's cells; the terminal scales it.
  void showKitty(const VgaPlanes& vga) {
    const auto now = SteadyClock::now();
    // Kitty pictures are throttled like the symbols. The cursor is hidden only for the first
    // picture after a start over, and the PNG goes to the layout's top left cell, counted from 1.
    if (pictureSent_ && now - lastPicture_ < options_.pictureInterval) return;
    const bool whole = !pictureSent_;
    if (!takeNewPicture(vga)) return;
    lastPicture_ = now;
    const PictureLayout& where = layout();
    if (whole) out_ += "\x1b[?25l";
    RenderGraphics(vga, image_);
    out_ += "\x1b[" + std::to_string(where.top + 1) + ';' + std::to_string(where.left + 1) + 'H';
    out_ += KittyPicture(EncodePng(image_), where.columns, where.rows);
  }

  // Sends what changed since the picture was last sent: the bands of the changed area over
  // the picture the terminal shows, or the whole picture when there is none yet or its
  // colours changed.
  void showSixel(const VgaPlanes& vga) {
    // No throttling here: the first picture or a changed palette sends every band; otherwise only
    // the bands over the changed rectangle go out, and nothing goes out when no byte changed.
    std::optional<PixelArea> area;
    const bool whole = !pictureSent_ || !samePalette(vga);
    if (!whole) {
      area = ChangedArea(pictureSent_->planes, vga.planes);
      if (!area) return;
    }
    // Records the picture as sent; whether it changed is already known from the checks above.
    takeNewPicture(vga);
    if (whole) out_ += "\x1b[?25l";
    // Sixel display mode: the picture starts at the top left and never scrolls the screen.
    out_ += "\x1b[?80h\x1b[H";
    out_ += whole ? GraphicsToSixel(vga) : GraphicsToSixel(vga, *area);
    out_ += "\x1b[?80l";
  }

  // Asks what pictures the terminal shows: the graphics protocol's query first, then the
  // primary device attributes, which every terminal answers (attribute 4: sixel). An answer
  // to the query before that one means the protocol. Keys typed meanwhile stay in the input.
  TerminalGraphics probeGraphics() {
    const char* term = std::getenv("TERM");
    // The Linux console is not asked.
    if (term && std::strncmp(term, "linux", 5) == 0) return TerminalGraphics::kSymbols;
    // Both queries go in one write. The device attributes answer comes after any graphics answer,
    // so once it is found the wait ends.
    WriteAll(options_.outputFd, std::string(kKittyQuery) + "\x1b[c");
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
    std::string input;
    TerminalGraphics found = TerminalGraphics::kSymbols;
    for (;;) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) break;
      if (!ReadAvailable(options_.inputFd, input, static_cast<int>(left.count()))) break;
      // Waits until a whole "\x1b[?...c" answer is in. The parameters are wrapped in ';' so that
      // ";4;" finds attribute 4 at any position: "62;4;6" becomes ";62;4;6;".
      std::size_t start = input.find("\x1b[?");
      if (start == std::string::npos) continue;
      std::size_t end = input.find('c', start);
      if (end == std::string::npos) continue;
      std::string params = ";";
      params.append(input, start + 3, end - start - 3);
      params += ';';
      if (params.find(";4;") != std::string::npos) found = TerminalGraphics::kSixel;
      // The answers are cut out of what was read. A graphics answer anywhere in it takes priority
      // over sixel, and the rest, keys typed meanwhile, goes to pending_.
      input.erase(start, end - start + 1);
      if (std::size_t kitty = input.find(kKittyQueryAnswer); kitty != std::string::npos) {
        found = TerminalGraphics::kKitty;
        std::size_t close = input.find("\x1b\\", kitty);
        input.erase(kitty, close == std::string::npos ? std::string::npos : close + 2 - kitty);
      }
      break;
    }
    pending_ += input;
    return found;
  }

  // Decodes every complete sequence and keeps an unfinished tail in pending_. A tail from which
  // nothing could be decoded for kSequenceWait is decoded as final, so a lone Esc becomes Esc
  // after 25 ms.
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

  // The last picture sent. Its presence means a picture is on screen; showSixel compares against
  // it and the throttles count from lastPicture_.
  struct SentPicture {
    std::array<std::array<std::uint8_t, VgaPlanes::kPlaneBytes>, 4> planes;
    std::array<VgaPlanes::Rgb, 16> palette;
  };

  TerminalFrontendOptions options_;
  TerminalPainter painter_;
  TerminalGraphics graphics_;
  TerminalGrid grid_{};
  TerminalGrid screen_{};
  SymbolPicture symbols_;
  std::unique_ptr<VgaPlanes> withoutTexts_;
  int layoutColumns_ = 0, layoutRows_ = 0;
  // Version of the texts last placed over the symbols.
  std::uint64_t textsShown_ = 0;
  RgbImage image_;
  termios saved_{};
  bool started_ = false;
  bool haltDelivered_ = false;
  bool tooSmallShown_ = false;
  Shown shown_ = Shown::kNothing;
  std::unique_ptr<SentPicture> pictureSent_;
  SteadyClock::time_point lastPicture_{};
  int columns_ = TextVideo::kColumns;
  int rows_ = TextVideo::kRows;
  double cellAspect_ = kUsualCellAspect;
  unsigned toneHz_ = 0;
  std::string out_;
  std::string pending_;
  std::vector<KeyPair> keys_;
  // Since when the unfinished tail of pending_ has waited; empty when nothing waits.
  std::optional<SteadyClock::time_point> waitingSince_;
};

}  // namespace

bool TerminalAvailable() {
  return isatty(0) && isatty(1);
}

std::optional<TerminalGraphics> ParseTerminalGraphics(std::string_view name) {
  if (name == "symbols") return TerminalGraphics::kSymbols;
  if (name == "sixel") return TerminalGraphics::kSixel;
  if (name == "kitty") return TerminalGraphics::kKitty;
  return std::nullopt;
}

// error may be null.
std::unique_ptr<Frontend> MakeTerminalFrontend(std::string* error, TerminalGraphics graphics) {
  if (!TerminalAvailable()) {
    if (error) *error = "standard input and output must be a terminal for --ui term";
    return nullptr;
  }
  TerminalFrontendOptions options;
  options.graphics = graphics;
  return MakeTerminalFrontendOn(options);
}

std::unique_ptr<Frontend> MakeTerminalFrontendOn(const TerminalFrontendOptions& options) {
  return std::make_unique<TerminalFrontend>(options);
}

}  // namespace durnax

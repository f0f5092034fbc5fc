// The terminal frontend on pipes and on a pseudo terminal: what it sends for the screen, the
// pictures it chooses, and keys it delivers.
#include "platform/frontend/terminal/terminal_frontend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/draw/graphics_library.h"
#include "platform/frontend/screen_image.h"
#include "platform/frontend/terminal/terminal_graphics.h"
#include "platform/frontend/terminal/terminal_painter.h"
#include "platform/frontend/terminal/terminal_picture.h"
#include "platform/pc/machine.h"
#include "tests/harness/png_image.h"
#include "ui/key_codes.h"

namespace durnax {
namespace {

// The painter keeps what it last sent and only sends the difference. The first paint sends
// everything. A repeat sends nothing. One changed cell sends a cursor move and the character.
// invalidate forces a full repaint again.
TEST(TerminalPainter, SendsOnlyChangedCellsAndColours) {
  TextVideo video;
  for (int i = 0; i < 2000; ++i) {
    video.memory[2 * i] = ' ';
    video.memory[2 * i + 1] = 0x17;
  }
  video.character(3, 1) = 0xC9;  // ╔
  video.attribute(3, 1) = 0x9E;  // blinking yellow on blue
  video.setCursorShape(0x20, 0);
  TerminalGrid grid;
  TextToGrid(video, grid);
  TerminalPainter painter;
  std::string first;
  painter.paint(grid, 1, 1, false, first);
  EXPECT_NE(first.find("\xe2\x95\x94"), std::string::npos);     // ╔ in UTF-8
  // Attribute 0x9E has bit 7 set for blink, foreground E (yellow, shown as bright 93) and
  // background 1 (blue, 44).
  EXPECT_NE(first.find("\x1b[0;5;93;44m"), std::string::npos);  // blink, bright yellow, blue

  std::string unchanged;
  painter.paint(grid, 1, 1, false, unchanged);
  EXPECT_EQ(unchanged, "");

  video.character(40, 12) = 'X';
  TextToGrid(video, grid);
  std::string one;
  painter.paint(grid, 1, 1, false, one);
  EXPECT_EQ(one, "\x1b[12;40HX");  // the colours are still set

  std::string cursor;
  // The arguments are column 5 and row 6, but the escape puts the row first: ESC [6;5H. The cursor
  // is shown only when asked for.
  painter.paint(grid, 5, 6, true, cursor);
  EXPECT_EQ(cursor, "\x1b[6;5H\x1b[?25h");
  std::string hide;
  painter.paint(grid, 5, 6, false, hide);
  EXPECT_EQ(hide, "\x1b[?25l");

  painter.invalidate();
  std::string all;
  painter.paint(grid, 5, 6, false, all);
  EXPECT_GT(all.size(), 2000u);
}

TEST(TerminalGraphics, EveryGraphicsScreenShowsSomething) {
  VgaPlanes vga;
  // Yellow covers the left half from row 9 to row 239, so the top-left cell is part black and part
  // yellow.
  for (int y = 9; y < 240; ++y)
    for (int x = 0; x < 320; ++x) vga.setPixel(x, y, 14);
  vga.palette[2] = {42, 44, 44};
  for (int y = 240; y < 480; ++y) vga.setPixel(639, y, 2);
  SymbolPicture picture;
  picture.setLayout(LayOutPicture(80, 25, 2.0));
  picture.update(vga);
  const TerminalGrid& grid = picture.cells();
  // A cell black above and bright yellow below: a symbol in both colours.
  const TerminalCell& top = grid.at(0, 0);
  EXPECT_NE(top.ch, U' ');
  EXPECT_TRUE((top.fg == 14 && top.bg == 0) || (top.fg == 0 && top.bg == 14));
  EXPECT_EQ(grid.at(0, 1).ch, U' ');
  EXPECT_EQ(grid.at(0, 1).bg, 14);
  EXPECT_EQ(grid.at(grid.columns - 1, 0).bg, 0);
  // The grey line in the last column, in the standard colour closest to it.
  const TerminalCell& edge = grid.at(grid.columns - 1, 20);
  EXPECT_TRUE(edge.fg == 7 || edge.bg == 7);
  // Palette entry 2 is set to 42,44,44; the nearest of the standard PC colours is 7.
  EXPECT_EQ(NearestPcColour(vga.palette[2]), 7);
  // A sixel picture is a DCS string, ESC P q ... ESC \, that selects colour register 14 for the
  // yellow.
  std::string sixel = GraphicsToSixel(vga);
  EXPECT_EQ(sixel.substr(0, 3), "\x1bPq");
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  EXPECT_NE(sixel.find("#14"), std::string::npos);
}

// Paints a sixel picture onto a canvas of colour registers (-1: never painted), as a terminal
// shows it at the top left: the sixels of each colour set their pixels, others stay.
void PaintSixel(const std::string& sixel, std::vector<int>& canvas) {
  // This reads the sixel data after the 'q'. A '"' starts raster attributes, which are skipped.
  // '#' picks a colour register and ignores any definition after ';'. '$' returns to column 0, and
  // '-' also moves down one band of six rows. '!' repeats the next character. Each data character
  // minus 63 gives six bits, with bit k for row y+k. For example, '~' (63) sets all six rows, and
  // '@' (1) sets only the top row.
  std::size_t i = sixel.find('q') + 1;
  int x = 0, y = 0, colour = 0;
  auto number = [&] {
    int n = 0;
    while (i < sixel.size() && std::isdigit(static_cast<unsigned char>(sixel[i])))
      n = n * 10 + (sixel[i++] - '0');
    return n;
  };
  while (i < sixel.size() && sixel[i] != '\x1b') {
    char c = sixel[i++];
    int repeat = 1;
    if (c == '"') {
      while (i < sixel.size() &&
             (std::isdigit(static_cast<unsigned char>(sixel[i])) || sixel[i] == ';'))
        ++i;
      continue;
    }
    if (c == '#') {
      colour = number();
      while (i < sixel.size() && sixel[i] == ';') {
        ++i;
        number();
      }
      continue;
    }
    if (c == '$') {
      x = 0;
      continue;
    }
    if (c == '-') {
      x = 0;
      y += 6;
      continue;
    }
    if (c == '!') {
      repeat = number();
      c = sixel[i++];
    }
    for (int r = 0; r < repeat; ++r, ++x)
      for (int k = 0; k < 6; ++k)
        if ((c - 63) & (1 << k) && y + k < VgaPlanes::kHeight)
          canvas[(y + k) * VgaPlanes::kWidth + x] = colour;
  }
}

std::vector<int> Colours(const VgaPlanes& vga) {
  // This gives each pixel's colour register in the same row-major layout as the canvas, so the two
  // compare directly.
  std::vector<int> out(VgaPlanes::kWidth * VgaPlanes::kHeight);
  for (int y = 0; y < VgaPlanes::kHeight; ++y)
    for (int x = 0; x < VgaPlanes::kWidth; ++x) out[y * VgaPlanes::kWidth + x] = vga.pixel(x, y);
  return out;
}

TEST(TerminalGraphics, SixelUpdatesCarryOnlyTheChangedBands) {
  VgaPlanes vga;
  TextVideo video;
  GraphicsLibrary lib(vga, video);
  lib.initGraph();
  lib.setFillStyle(FillStyle::Solid, 1);
  lib.bar(0, 0, 639, 19);
  lib.outTextXY(200, 6, "TARVOGEN");
  std::vector<int> canvas(VgaPlanes::kWidth * VgaPlanes::kHeight, -1);
  // The canvas starts at -1, so equality also proves that every pixel was painted, including those
  // in colour 0.
  PaintSixel(GraphicsToSixel(vga), canvas);
  EXPECT_EQ(canvas, Colours(vga));

  const auto before = vga.planes;
  EXPECT_FALSE(ChangedArea(before, vga.planes));
  lib.setFillStyle(FillStyle::Solid, 11);
  lib.bar(331, 280, 345, 297);
  lib.putPixel(333, 300, 14);
  auto area = ChangedArea(before, vga.planes);
  ASSERT_TRUE(area);
  // The columns widen to whole groups of 8: 331 becomes 328 and 345 becomes 351. The rows span
  // exactly 280 to 300, taking in the lone pixel on row 300.
  EXPECT_EQ(*area, (PixelArea{328, 280, 351, 300}));
  std::string step = GraphicsToSixel(vga, *area);
  EXPECT_LT(step.size(), 600u);
  // PaintSixel starts at the top left, so the canvas matches only if the update puts the changed
  // pixels at their own positions and leaves the rest untouched.
  PaintSixel(step, canvas);
  EXPECT_EQ(canvas, Colours(vga));
}

class TerminalOnPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(output_), 0);
    // The read end is non-blocking, so sent() returns only what is already there.
    fcntl(output_[0], F_SETFL, O_NONBLOCK);
    TerminalFrontendOptions o;
    o.inputFd = input_[0];
    o.outputFd = output_[1];
    o.columns = 80;
    o.rows = 25;
    // A zero picture interval means every present sends at once.
    o.pictureInterval = std::chrono::milliseconds(0);
    frontend_ = MakeTerminalFrontendOn(o);
    machine_ = std::make_unique<Machine>(MachineOptions::VirtualTime(), frontend_.get());
    frontend_->start(*machine_);
  }
  void TearDown() override {
    frontend_->stop(*machine_);
    for (int fd : {input_[0], input_[1], output_[0], output_[1]}) close(fd);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string sent() {
    std::string all;
    char buffer[65536];
    ssize_t n;
    while ((n = read(output_[0], buffer, sizeof buffer)) > 0) all.append(buffer, n);
    return all;
  }
  std::vector<std::uint8_t> codes() {
    std::vector<std::uint8_t> out;
    while (auto k = machine_->keyboard.pop()) out.push_back(KeyCodeOf(k->ascii, k->scan));
    return out;
  }

  int input_[2], output_[2];
  std::unique_ptr<Frontend> frontend_;
  std::unique_ptr<Machine> machine_;
};

TEST_F(TerminalOnPipes, KeysArriveAsKeyCodesAndALoneEscSoon) {
  // ESC [B is Down, CR is Enter, ESC [21~ is F10, 'y' is itself, and Ctrl-C arrives as code 3.
  type("\x1b[B\r\x1b[21~y\x03");
  frontend_->pumpInput(*machine_);
  EXPECT_EQ(codes(), (std::vector<std::uint8_t>{key::kDown, key::kEnter, key::kF10, 'y', 3}));

  type("\x1b");
  frontend_->pumpInput(*machine_);
  EXPECT_TRUE(codes().empty());  // could still become a sequence
  // After a short pause a lone ESC can no longer start a sequence, so it is delivered as Esc.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  frontend_->pumpInput(*machine_);
  EXPECT_EQ(codes(), (std::vector<std::uint8_t>{key::kEsc}));
}

TEST_F(TerminalOnPipes, EntersTheAlternateScreenAndLeavesItOnStop) {
  machine_->video.character(1, 1) = 0xB3;
  frontend_->present(*machine_);
  std::string start = sent();
  // Entering the alternate screen comes before anything else in the first output.
  EXPECT_EQ(start.find("\x1b[?1049h"), 0u);
  EXPECT_NE(start.find("\xe2\x94\x82"), std::string::npos);  // │
  frontend_->stop(*machine_);
  std::string end = sent();
  EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(end.find("\x1b[?25h"), std::string::npos);
  // A second stop must send nothing; restoring happens only once.
  frontend_->stop(*machine_);
  EXPECT_EQ(sent(), "");  // restored once
}

TEST_F(TerminalOnPipes, BellForTones) {
  // This drains the start-up output so only the bell is compared.
  sent();
  frontend_->toneChanged(800);
  // A tone followed by silence produces one bell.
  frontend_->toneChanged(0);
  EXPECT_EQ(sent(), "\a");
}

TEST_F(TerminalOnPipes, GraphicsSendOnlyTheCellsThatChanged) {
  GraphicsLibrary lib(machine_->vga, machine_->video);
  lib.initGraph();
  lib.setFillStyle(FillStyle::Solid, 1);
  lib.bar(0, 0, 639, 19);
  lib.setColor(15);
  lib.outTextXY(200, 6, " TARVOGEN 7QX4  9MR2846 KB07 ");
  frontend_->present(*machine_);
  EXPECT_GT(sent().size(), 2000u);
  frontend_->present(*machine_);
  EXPECT_EQ(sent(), "");
  // An instrument's bar grows by a band: a few cells, a few bytes.
  lib.setFillStyle(FillStyle::Solid, 11);
  // The bar covers a few cells, so the update must stay under 200 bytes, while the first full
  // picture is over 2000.
  lib.bar(330, 280, 345, 330);
  frontend_->present(*machine_);
  std::string step = sent();
  EXPECT_GT(step.size(), 0u);
  EXPECT_LT(step.size(), 200u);
}

// The 60x20 terminal is smaller than 80x25. The frontend shows a message naming both sizes, never
// sends the screen's 'Q', and takes no keys.
TEST(TerminalTooSmall, ShowsAMessageInsteadOfTheScreenAndTakesNoKeys) {
  int out[2], in[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(in), 0);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  TerminalFrontendOptions o;
  o.inputFd = in[0];
  o.outputFd = out[1];
  o.columns = 60;
  o.rows = 20;
  auto frontend = MakeTerminalFrontendOn(o);
  Machine machine(MachineOptions::VirtualTime(), frontend.get());
  frontend->start(machine);
  machine.video.character(1, 1) = 'Q';
  frontend->present(machine);
  ASSERT_EQ(write(in[1], "\r2", 2), 2);
  frontend->pumpInput(machine);
  EXPECT_TRUE(machine.keyboard.empty());
  frontend->stop(machine);
  char buffer[8192];
  // One read is enough to hold everything sent, since the message is short.
  ssize_t n = read(out[0], buffer, sizeof buffer);
  std::string text(buffer, n > 0 ? n : 0);
  EXPECT_NE(text.find("60x20"), std::string::npos);
  EXPECT_NE(text.find("80x25"), std::string::npos);
  EXPECT_EQ(text.find('Q'), std::string::npos);
  for (int fd : {out[0], out[1], in[0], in[1]}) close(fd);
}

// Each character adds 6 bits, and a byte is emitted once 8 bits are waiting. Padding and other
// characters are skipped. For example, "TQ==" gives T=19 and Q=16, which is 12 bits; the top 8
// bits, 01001101, make 0x4D.
std::vector<std::uint8_t> FromBase64(std::string_view text) {
  std::vector<std::uint8_t> out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    if (v < 0) continue;
    bits = bits << 6 | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return out;
}

// The image a terminal would show for the graphics commands in `stream`: the payloads of
// one transmission joined and decoded. Also gives the keys of its first command.
RgbImage KittyImage(const std::string& stream, std::string* keys) {
  std::string payload;
  // Each graphics command runs from ESC _ G to ESC \. Its keys sit between the G and the first
  // ';', and its payload follows that ';'.
  for (std::size_t at = 0; (at = stream.find("\x1b_G", at)) != std::string::npos;) {
    std::size_t semicolon = stream.find(';', at);
    std::size_t end = stream.find("\x1b\\", at);
    // Keys are taken only while no payload has been gathered yet, so they come from the first
    // command.
    if (payload.empty() && keys) *keys = stream.substr(at + 3, semicolon - at - 3);
    payload += stream.substr(semicolon + 1, end - semicolon - 1);
    at = end;
  }
  return testing::DecodeOwnPng(FromBase64(payload));
}

// A picture with something in every colour: bars, a curve, a text.
void DrawTestPicture(Machine& machine) {
  GraphicsLibrary lib(machine.vga, machine.video);
  lib.initGraph();
  for (int c = 0; c < 16; ++c) {
    lib.setFillStyle(FillStyle::Solid, static_cast<std::uint8_t>(c));
    // There are 16 bars, each 40 pixels wide, covering all 640 columns from row 300 down, one for
    // each colour.
    lib.bar(c * 40, 300, c * 40 + 39, 479);
  }
  lib.setColor(14);
  // This zigzag line runs between rows 150 and 246.
  for (int x = 0; x < 639; ++x) lib.line(x, 150 + x % 97, x + 1, 150 + (x + 1) % 97);
  lib.outTextXY(10, 10, "Motor speed 1234 rpm");
}

class TerminalPictures : public TerminalOnPipes {
 protected:
  void start(TerminalGraphics graphics,
             std::chrono::milliseconds pictureInterval = std::chrono::milliseconds(100)) {
    // The fixture's frontend is stopped before a new one replaces it on the same pipes; the
    // machine is then pointed at the new one.
    frontend_->stop(*machine_);
    TerminalFrontendOptions o;
    o.inputFd = input_[0];
    o.outputFd = output_[1];
    o.columns = 160;
    o.rows = 50;
    o.graphics = graphics;
    o.pictureInterval = pictureInterval;
    frontend_ = MakeTerminalFrontendOn(o);
    machine_->setFrontend(frontend_.get());
    frontend_->start(*machine_);
    // The start-up output is drained so that each test sees only its own.
    sent();
  }
};

TEST_F(TerminalPictures, KittyPicturesAreTheScreenOverThePictureCells) {
  start(TerminalGraphics::kKitty);
  DrawTestPicture(*machine_);
  frontend_->present(*machine_);
  std::string keys;
  std::string stream = sent();
  // 160x50 cells twice as high as wide: 133x50 cells, centred.
  EXPECT_NE(stream.find("\x1b[1;14H\x1b_G"), std::string::npos);
  EXPECT_EQ(KittyImage(stream, &keys), RenderScreen(machine_->video, machine_->vga));
  EXPECT_NE(keys.find("c=133,r=50"), std::string::npos) << keys;
  frontend_->present(*machine_);
  EXPECT_EQ(sent(), "");

  // A change goes out as a new picture, though not more often than ten times a second.
  machine_->vga.setPixel(320, 240, 12);
  // The wait of 120 ms is longer than the 100 ms picture interval, so the change is allowed out.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  frontend_->present(*machine_);
  EXPECT_EQ(KittyImage(sent(), nullptr), RenderScreen(machine_->video, machine_->vga));

  // Back to the text screen: the picture goes.
  machine_->video.mode = TextVideo::kModeText;
  frontend_->present(*machine_);
  // a=d,d=A deletes every placed image when the screen returns to text.
  EXPECT_NE(sent().find("\x1b_Ga=d,d=A"), std::string::npos);
}

TEST_F(TerminalPictures, SixelPicturesAreTheScreen) {
  start(TerminalGraphics::kSixel);
  DrawTestPicture(*machine_);
  frontend_->present(*machine_);
  std::vector<int> canvas(VgaPlanes::kWidth * VgaPlanes::kHeight, -1);
  PaintSixel(sent(), canvas);
  EXPECT_EQ(canvas, Colours(machine_->vga));
  GraphicsLibrary lib(machine_->vga, machine_->video);
  lib.setFillStyle(FillStyle::Solid, 11);
  lib.bar(331, 280, 345, 297);
  frontend_->present(*machine_);
  PaintSixel(sent(), canvas);
  EXPECT_EQ(canvas, Colours(machine_->vga));
}

TEST_F(TerminalPictures, SymbolsFillTheTerminalWithTheTextsAsText) {
  start(TerminalGraphics::kSymbols);
  DrawTestPicture(*machine_);
  frontend_->present(*machine_);
  const std::string first = sent();
  // With symbols, no kitty command and no DCS string may appear.
  EXPECT_EQ(first.find("\x1b_G"), std::string::npos);
  EXPECT_EQ(first.find("\x1bP"), std::string::npos);
  // The text as one run of characters, in one colour.
  EXPECT_NE(first.find("Motor speed 1234 rpm"), std::string::npos);
  frontend_->present(*machine_);
  EXPECT_EQ(sent(), "");
}

TEST_F(TerminalPictures, AChangeWithinThePictureIntervalWaitsForIt) {
  for (TerminalGraphics graphics : {TerminalGraphics::kSymbols, TerminalGraphics::kKitty}) {
    // With an interval of an hour, a second graphics change cannot go out during the test.
    start(graphics, std::chrono::hours(1));
    DrawTestPicture(*machine_);
    frontend_->present(*machine_);
    EXPECT_NE(sent(), "");
    machine_->vga.setPixel(320, 240, 12);
    frontend_->present(*machine_);
    EXPECT_EQ(sent(), "");
    // The text screen is sent at once, and the first picture after it too.
    machine_->video.mode = TextVideo::kModeText;
    frontend_->present(*machine_);
    EXPECT_NE(sent(), "");
    machine_->video.mode = TextVideo::kModeGraphics;
    frontend_->present(*machine_);
    EXPECT_NE(sent(), "");
  }
}

// The frontend on a pseudo terminal whose other side answers the questions it asks, and
// what it shows of the test picture.
std::string ShownAfterAnswer(const std::string& answer, std::vector<KeyPair>* typed) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_col = 160;
  size.ws_row = 50;
  // The 1280x1000 pixels over 160x50 cells give cells of 8x20 pixels.
  size.ws_xpixel = 1280;  // cells of 8x20 pixels
  size.ws_ypixel = 1000;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return "no pty";
  std::atomic<bool> done{false};
  std::string shown;
  // This thread plays the terminal. It gathers output and answers the first device attributes
  // request, ESC [c. It then clears what it gathered, so the result is only what came after the
  // answer.
  std::thread terminal([&] {
    bool answered = false;
    char buffer[65536];
    while (!done) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(n));
      if (!answered && shown.find("\x1b[c") != std::string::npos) {
        answered = true;
        shown.clear();
        if (!answer.empty()) {
          EXPECT_EQ(write(master, answer.data(), answer.size()),
                    static_cast<ssize_t>(answer.size()));
        }
      }
    }
  });
  TerminalFrontendOptions o;
  o.inputFd = slave;
  o.outputFd = slave;
  auto frontend = MakeTerminalFrontendOn(o);
  Machine machine(MachineOptions::VirtualTime(), frontend.get());
  frontend->start(machine);
  DrawTestPicture(machine);
  frontend->present(machine);
  // Input is pumped twice, 40 ms apart, so the answer arrives and is taken in before the keys are
  // collected.
  frontend->pumpInput(machine);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  frontend->pumpInput(machine);
  while (auto key = machine.keyboard.pop()) typed->push_back(*key);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  done = true;
  terminal.join();
  frontend->stop(machine);
  close(slave);
  close(master);
  return shown;
}

TEST(TerminalProbe, PicturesOnlyWhereTheTerminalSaysItShowsThem) {
  const char* term = std::getenv("TERM");
  const std::string savedTerm = term ? term : "";
  // TERM is fixed so the outcome does not depend on the environment, and it is restored at the
  // end.
  setenv("TERM", "xterm-256color", 1);
  const struct {
    const char* answer;
    const char* shows;  // a sequence the picture must contain
  } cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c", "\x1b_Ga=T,f=100,i=1,p=1,q=2,C=1,c=160,r=48,"},
      {"\x1b[?62;4;22c", "\x1bPq"},
      {"x\x1b[?62;22c", "Motor speed"},
      {"", "Motor speed"},  // no answer at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    std::vector<KeyPair> typed;
    const std::string shown = ShownAfterAnswer(c.answer, &typed);
    EXPECT_NE(shown.find(c.shows), std::string::npos);
    const std::string shows = c.shows;
    EXPECT_EQ(shown.find("\x1b_Ga=T") != std::string::npos, shows.starts_with("\x1b_G"));
    EXPECT_EQ(shown.find("\x1bPq") != std::string::npos, shows == "\x1bPq");
    // A key typed before the answer is kept, the answer itself is no key.
    EXPECT_EQ(typed.size(), c.answer[0] == 'x' ? 1u : 0u);
  }
  if (savedTerm.empty())
    unsetenv("TERM");
  else
    setenv("TERM", savedTerm.c_str(), 1);
}

}  // namespace
}  // namespace durnax

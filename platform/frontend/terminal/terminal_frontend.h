#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/frontend.h"

namespace durnax {

// True when standard input and output are both a terminal.
bool TerminalAvailable();

// How the graphics screen is shown: as the terminal's own pictures (kitty graphics protocol,
// sixel) or as coloured symbols with the screen's 8x8 texts as text. Automatic asks the
// terminal what it can show and takes symbols when it does not say.
enum class TerminalGraphics { kAutomatic, kSymbols, kSixel, kKitty };

// The mode of a --graphics value ("symbols", "sixel", "kitty"); nothing for another text.
std::optional<TerminalGraphics> ParseTerminalGraphics(std::string_view name);

// The program full-screen in the terminal on standard input and output: the alternate
// screen, UTF-8, 16 colours, PC key pairs from the terminal's key sequences, the bell for
// tones. The text screen takes the top left 80x25 cells; the graphics screen the whole
// terminal, as large as fits with its aspect kept, drawn anew when the terminal is resized.
// The terminal is put back on every exit, also on signals and crashes. Nothing, with a
// reason in *error, when standard input or output is not a terminal.
std::unique_ptr<Frontend> MakeTerminalFrontend(
    std::string* error, TerminalGraphics graphics = TerminalGraphics::kAutomatic);

struct TerminalFrontendOptions {
  int inputFd = 0;
  int outputFd = 1;
  // Size to assume when the output is no terminal (benchmarks, tests); 0 = ask the terminal.
  int columns = 0;
  int rows = 0;
  // Ask the terminal which pictures it shows (with kAutomatic).
  bool probeGraphics = true;
  TerminalGraphics graphics = TerminalGraphics::kAutomatic;
  // Height of a cell over its width; 0 = from the terminal's pixel size, else 2.
  double cellAspect = 0;
  // A picture that changes all the time (live values) is sent at most once in this time:
  // ten pictures a second read as live, and the symbols and texts of a terminal-sized
  // picture cost more than the program's own work.
  std::chrono::milliseconds pictureInterval{100};
};

// The same frontend on other descriptors. The descriptors need not be terminals.
std::unique_ptr<Frontend> MakeTerminalFrontendOn(const TerminalFrontendOptions& options);

}  // namespace durnax

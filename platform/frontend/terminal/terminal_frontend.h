#pragma once
#include <memory>
#include <string>

#include "platform/pc/frontend.h"

namespace durnax {

// True when standard input and output are both a terminal.
bool TerminalAvailable();

// The program full-screen in the terminal on standard input and output: the alternate
// screen, UTF-8, 16 colours, PC key pairs from the terminal's key sequences, the bell for
// tones. The terminal is put back on every exit, also on signals and crashes. Nothing, with
// a reason in *error, when standard input or output is not a terminal.
std::unique_ptr<Frontend> MakeTerminalFrontend(std::string* error);

struct TerminalFrontendOptions {
  int inputFd = 0;
  int outputFd = 1;
  // Size to assume when the output is no terminal (benchmarks, tests); 0 = ask the terminal.
  int columns = 0;
  int rows = 0;
  // Ask the terminal whether it shows sixel pictures.
  bool probeGraphics = true;
};

// The same frontend on other descriptors. The descriptors need not be terminals.
std::unique_ptr<Frontend> MakeTerminalFrontendOn(const TerminalFrontendOptions& options);

}  // namespace durnax

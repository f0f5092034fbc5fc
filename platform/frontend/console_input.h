#pragma once
#include <string>

namespace durnax {

// What is typed on standard input, for a program that runs a loop of its own: the
// descriptor to wait on, and the bytes waiting, read without blocking. A program in the
// background of its terminal does not read it (the shell in front owns the keys), and after
// the end of the input there is nothing more to wait for.
class ConsoleInput {
 public:
  ConsoleInput();
  // The descriptor to wait on, or -1 while there is nothing to read from.
  int fd() const;
  // The bytes typed since the last call; empty when none.
  std::string take();

 private:
  bool open_ = true;
};

}  // namespace durnax

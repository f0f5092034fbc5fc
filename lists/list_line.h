#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace durnax {

// Where a value goes in a list line: its first position (counted from 1 over the stored
// bytes, marks included) and its width.
struct LineSlot {
  int start;
  int width;
};

// Writes `value` over the line from the slot's start; a value longer than the slot is cut
// on the right, so that it never moves the marks and separators behind it, and a list mark
// byte in it is shown as "?".
void PutInSlot(std::string& line, LineSlot slot, std::string_view value);

// Puts `ch` at each of the positions (from 1).
void PutAt(std::string& line, std::initializer_list<int> positions, char ch);

}  // namespace durnax

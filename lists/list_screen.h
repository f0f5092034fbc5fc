#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "lists/list_state.h"

namespace durnax {

class SelectionList;

// What a list screen does with each outcome of its list's runs. A handler returns true when
// the screen is to be left. Without a handler, Esc leaves and every other outcome runs the
// list again.
struct ListOutcomes {
  std::function<bool()> cancelled;                 // Esc, or Ctrl+A
  std::function<bool(std::string_view)> accepted;  // the chosen or edited text
  std::function<bool(std::uint8_t key)> command;   // a function key or Alt combination
  std::function<bool()> linkBack;                  // the converter link came back
  // After every outcome that keeps the screen open, before the next run.
  std::function<void()> between;
};

// Runs the list over `state` until a handler leaves the screen. Each run starts with the
// result kCancelled, so that a run ended by Ctrl+A counts as Esc.
void RunListScreen(SelectionList& list, ListState& state, const ListOutcomes& on);

}  // namespace durnax

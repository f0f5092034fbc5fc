#pragma once
#include <string_view>

#include "lists/list_state.h"
#include "lists/mask_fields.h"

namespace durnax {

struct UiContext;

// Opens the window of a screen mask around the list geometry of `state` (title: the mask's
// name) and loads the mask from the mask file into lineBuffer: lines 0..last with the field
// letters blanked, and behind them, from line last + 1 on, a clean copy of each line for the
// caller to restore a line from before it writes new values. `table` tells where each
// letter's field lies. The caller owns lineBuffer and the window until it closes it.
//
// False when there is no mask to show (the file or the mask in it is missing): the user was
// told which, no window is open, and the caller returns instead of showing an empty form.
bool OpenMask(UiContext& d, MaskFieldTable& table, const ListState& state, std::string_view name,
              std::string_view keyBar);

}  // namespace durnax

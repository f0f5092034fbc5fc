#pragma once
#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace durnax {

// What a key press in the window means for the program.
struct SdlKeyAction {
  enum class Kind { kNone, kKey, kToggleFullScreen, kScreenshot };
  Kind kind = Kind::kNone;
  KeyPair key;
};

// A key-down event as the PC keyboard would report it. Keys that type characters without
// Ctrl or Alt give nothing here: their characters come through text input, which follows
// the user's keyboard layout.
SdlKeyAction MapSdlKey(SDL_Keycode sym, Uint16 mod);

// True when text input should be ignored while these modifiers are held (the key-down
// already produced the Ctrl or Alt combination).
bool SdlTextSuppressed(Uint16 mod);

// Typed text (UTF-8) as PC key pairs; characters code page 437 cannot show are dropped.
std::vector<KeyPair> MapSdlText(std::string_view utf8);

}  // namespace durnax

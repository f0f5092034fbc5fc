#include "platform/frontend/sdl/sdl_keys.h"

#include "platform/bytes/cp437.h"
#include "platform/pc/pc_keys.h"

namespace durnax {
namespace {

// Keys that are not characters. The keypad's navigation keys count only with Num Lock off;
// with it on they type digits through text input.
std::optional<PcKey> SpecialOf(SDL_Keycode sym, bool numLock) {
  switch (sym) {
    case SDLK_F1:
      return PcKey::kF1;
    case SDLK_F2:
      return PcKey::kF2;
    case SDLK_F3:
      return PcKey::kF3;
    case SDLK_F4:
      return PcKey::kF4;
    case SDLK_F5:
      return PcKey::kF5;
    case SDLK_F6:
      return PcKey::kF6;
    case SDLK_F7:
      return PcKey::kF7;
    case SDLK_F8:
      return PcKey::kF8;
    case SDLK_F9:
      return PcKey::kF9;
    case SDLK_F10:
      return PcKey::kF10;
    case SDLK_F11:
      return PcKey::kF11;
    case SDLK_UP:
      return PcKey::kUp;
    case SDLK_DOWN:
      return PcKey::kDown;
    case SDLK_LEFT:
      return PcKey::kLeft;
    case SDLK_RIGHT:
      return PcKey::kRight;
    case SDLK_HOME:
      return PcKey::kHome;
    case SDLK_END:
      return PcKey::kEnd;
    case SDLK_PAGEUP:
      return PcKey::kPgUp;
    case SDLK_PAGEDOWN:
      return PcKey::kPgDn;
    case SDLK_INSERT:
      return PcKey::kIns;
    case SDLK_DELETE:
      return PcKey::kDel;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return PcKey::kEnter;
    case SDLK_ESCAPE:
      return PcKey::kEsc;
    case SDLK_TAB:
      return PcKey::kTab;
    case SDLK_BACKSPACE:
      return PcKey::kBackspace;
    default:
      break;
  }
  if (numLock) return std::nullopt;
  switch (sym) {
    case SDLK_KP_8:
      return PcKey::kUp;
    case SDLK_KP_2:
      return PcKey::kDown;
    case SDLK_KP_4:
      return PcKey::kLeft;
    case SDLK_KP_6:
      return PcKey::kRight;
    case SDLK_KP_7:
      return PcKey::kHome;
    case SDLK_KP_1:
      return PcKey::kEnd;
    case SDLK_KP_9:
      return PcKey::kPgUp;
    case SDLK_KP_3:
      return PcKey::kPgDn;
    case SDLK_KP_0:
      return PcKey::kIns;
    case SDLK_KP_PERIOD:
      return PcKey::kDel;
    case SDLK_KP_5:
      return PcKey::kCentre;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlKeyAction MapSdlKey(SDL_Keycode sym, Uint16 mod) {
  PcModifiers mods;
  mods.shift = (mod & KMOD_SHIFT) != 0;
  mods.ctrl = (mod & KMOD_CTRL) != 0;
  // Right Alt is AltGr on most layouts and types characters; only left Alt makes Alt keys.
  mods.alt = (mod & KMOD_LALT) != 0;

  if (sym == SDLK_F12 && !mods.ctrl && !mods.alt) return {SdlKeyAction::Kind::kScreenshot, {}};
  // The program gives F11 no meaning, so the window takes it as its full-screen key.
  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))
    return {SdlKeyAction::Kind::kToggleFullScreen, {}};
  if (sym == SDLK_F11 && !mods.shift && !mods.ctrl && !mods.alt)
    return {SdlKeyAction::Kind::kToggleFullScreen, {}};

  if (auto special = SpecialOf(sym, (mod & KMOD_NUM) != 0)) {
    if (auto key = SpecialKey(*special, mods)) return {SdlKeyAction::Kind::kKey, *key};
    return {};
  }
  if (sym > 0 && sym < 0x80) {
    auto ascii = static_cast<std::uint8_t>(sym);
    if (mods.alt) {
      if (auto key = AltCharacter(ascii)) return {SdlKeyAction::Kind::kKey, *key};
      return {};
    }
    if (mods.ctrl && !(mod & KMOD_RALT)) {
      if (auto key = CtrlLetter(ascii)) return {SdlKeyAction::Kind::kKey, *key};
    }
  }
  return {};
}

bool SdlTextSuppressed(Uint16 mod) {
  return (mod & KMOD_LALT) != 0 || ((mod & KMOD_CTRL) != 0 && (mod & KMOD_RALT) == 0);
}

std::vector<KeyPair> MapSdlText(std::string_view utf8) {
  std::vector<KeyPair> keys;
  std::string bytes = Utf8ToCp437(utf8, '\0');
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    // Control characters never arrive as typed text; a zero marks an unshowable character.
    if (b < 0x20 || b == 0x7F) continue;
    keys.push_back(TypedCharacter(b));
  }
  return keys;
}

}  // namespace durnax

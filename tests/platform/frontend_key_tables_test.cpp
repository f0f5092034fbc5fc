// Every key the program uses must arrive with its one-byte key code from both frontends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontend/terminal/terminal_keys.h"
#include "ui/key_codes.h"
#if defined(DURNAX_HAVE_SDL)
#include "platform/frontend/sdl/sdl_keys.h"
#endif

namespace durnax {
namespace {

// Reduces the ascii and scan pair to the one-byte code the program compares against.
std::uint8_t CodeOf(KeyPair k) {
  return KeyCodeOf(k.ascii, k.scan);
}

// Builds the expected code for Alt plus a lower-case letter as 113, plus the first value of its
// keyboard row, plus its position in that row. For example, Alt('x') is 113 + 0x2C + 1 = 158. A
// character in none of the rows gives 0.
std::uint8_t Alt(char letter) {
  static const std::string kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int kFirst[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r) {
    auto at = kRows[r].find(letter);
    if (at != std::string::npos) return static_cast<std::uint8_t>(113 + kFirst[r] + at);
  }
  return 0;
}

struct TerminalCase {
  const char* name;
  std::string bytes;
  // Characters after 'z' ('{', code page byte 0x81) and combinations without a code of their own,
  // such as Ctrl+Up, all end as 1, the same code as Ctrl+A.
  std::uint8_t code;
};

// What xterm, tmux, rxvt and the Linux console send for the program's keys.
const std::vector<TerminalCase> kTerminalCases = {
    {"letter", "a", 'a'},
    {"capital", "Z", 'Z'},
    {"digit", "7", '7'},
    {"z is the last plain code", "z", 122},
    {"brace gives 1", "{", 1},
    {"space", " ", ' '},
    {"Enter", "\r", key::kEnter},
    {"Tab", "\t", key::kTab},
    {"Backspace DEL", "\x7f", key::kBackspace},
    {"Backspace BS", "\x08", key::kBackspace},
    {"Ctrl+C", "\x03", key::kCtrlC},
    {"Ctrl+A", "\x01", 1},
    {"Esc alone", "\x1b", key::kEsc},
    {"Up", "\x1b[A", key::kUp},
    {"Down", "\x1b[B", key::kDown},
    {"Right", "\x1b[C", key::kRight},
    {"Left", "\x1b[D", key::kLeft},
    {"Up application mode", "\x1bOA", key::kUp},
    {"Down application mode", "\x1bOB", key::kDown},
    {"Home xterm", "\x1b[H", key::kHome},
    {"End xterm", "\x1b[F", key::kEnd},
    {"Home application", "\x1bOH", key::kHome},
    {"End application", "\x1bOF", key::kEnd},
    {"Home tmux/console", "\x1b[1~", key::kHome},
    {"End tmux/console", "\x1b[4~", key::kEnd},
    {"Home rxvt", "\x1b[7~", key::kHome},
    {"End rxvt", "\x1b[8~", key::kEnd},
    {"Ins", "\x1b[2~", key::kIns},
    {"Del", "\x1b[3~", key::kDel},
    {"PgUp", "\x1b[5~", key::kPgUp},
    {"PgDn", "\x1b[6~", key::kPgDn},
    {"Ctrl+PgUp xterm", "\x1b[5;5~", key::kCtrlPgUp},
    {"Ctrl+PgDn xterm", "\x1b[6;5~", key::kCtrlPgDn},
    {"Ctrl+PgUp rxvt", "\x1b[5^", key::kCtrlPgUp},
    {"Ctrl+PgDn rxvt", "\x1b[6^", key::kCtrlPgDn},
    {"Shift+Tab", "\x1b[Z", key::kShiftTab},
    {"F1 xterm", "\x1bOP", key::kF1},
    {"F2 xterm", "\x1bOQ", key::kF2},
    {"F3 xterm", "\x1bOR", key::kF3},
    {"F4 xterm", "\x1bOS", key::kF4},
    {"F1 vt220", "\x1b[11~", key::kF1},
    {"F4 vt220", "\x1b[14~", key::kF4},
    {"F5", "\x1b[15~", key::kF5},
    {"F6", "\x1b[17~", key::kF6},
    {"F7", "\x1b[18~", key::kF7},
    {"F8", "\x1b[19~", key::kF8},
    {"F9", "\x1b[20~", key::kF9},
    {"F10", "\x1b[21~", key::kF10},
    {"F1 console", "\x1b[[A", key::kF1},
    {"F5 console", "\x1b[[E", key::kF5},
    {"Ctrl+Up gives 1", "\x1b[1;5A", 1},
    {"Alt+X", "\x1bx", Alt('x')},
    {"Alt+Shift+X", "\x1bX", Alt('x')},
    {"Alt+A",
     "\x1b"
     "a",
     Alt('a')},
    {"Alt+O alone", "\x1bO", Alt('o')},
    {"u umlaut", "\xc3\xbc", 1},  // code page 437 0x81: above 122
};

TEST(TerminalKeyTable, EverySequenceGivesItsKeyCode) {
  for (const TerminalCase& c : kTerminalCases) {
    std::vector<KeyPair> keys;
    // With final true, each sequence must be consumed whole and yield exactly one key.
    std::size_t used = DecodeTerminalKeys(c.bytes, true, keys);
    EXPECT_EQ(used, c.bytes.size()) << c.name;
    ASSERT_EQ(keys.size(), 1u) << c.name;
    EXPECT_EQ(CodeOf(keys[0]), c.code) << c.name;
  }
}

TEST(TerminalKeyTable, SequencesCutShortWaitUnlessFinal) {
  for (std::string partial : {"\x1b", "\x1b[", "\x1b[5", "\x1b[5;", "\x1bO", "\x1b[[", "\xc3"}) {
    std::vector<KeyPair> keys;
    // Without final, a sequence that could still grow consumes nothing and waits for more bytes.
    EXPECT_EQ(DecodeTerminalKeys(partial, false, keys), 0u) << partial.size();
    EXPECT_TRUE(keys.empty());
  }
  // Keys typed in one burst decode one after the other; only the tail waits.
  std::vector<KeyPair> keys;
  std::string burst = "\x1b[B\x1b[B\r\x1b";
  // The burst is 8 bytes: two 3-byte Down sequences and Enter make 7, and the lone Esc at the end
  // stays for the next call.
  EXPECT_EQ(DecodeTerminalKeys(burst, false, keys), burst.size() - 1);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(CodeOf(keys[2]), key::kEnter);
}

TEST(TerminalKeyTable, TerminalReportsAndUnknownSequencesAreNoKeys) {
  for (std::string report : {"\x1b[?1;2c", "\x1b[24;80R", "\x1b[200~", "\x1b[99~"}) {
    std::vector<KeyPair> keys;
    // Each report is consumed whole without producing a key, and the 'q' after it shows decoding
    // resumes right behind it.
    EXPECT_EQ(DecodeTerminalKeys(report + "q", true, keys), report.size() + 1);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].ascii, 'q');
  }
}

TEST(TerminalKeyTable, TypedCharactersCarryTheirScanCode) {
  std::vector<KeyPair> keys;
  // With final true, two Escs in a row are two Esc keys rather than Alt plus Esc. A typed 'y'
  // carries scan code 0x15.
  DecodeTerminalKeys("y\x1b\x1b", true, keys);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], (KeyPair{'y', 0x15}));
  EXPECT_EQ(keys[1], (KeyPair{27, 0x01}));
  EXPECT_EQ(keys[2], (KeyPair{27, 0x01}));
}

#if defined(DURNAX_HAVE_SDL)
struct SdlCase {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  std::uint8_t code;
};

const std::vector<SdlCase> kSdlCases = {
    {"Enter", SDLK_RETURN, KMOD_NONE, key::kEnter},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, key::kEnter},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, key::kEsc},
    {"Tab", SDLK_TAB, KMOD_NONE, key::kTab},
    {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, key::kShiftTab},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, key::kBackspace},
    {"F1", SDLK_F1, KMOD_NONE, key::kF1},
    {"F5", SDLK_F5, KMOD_NONE, key::kF5},
    {"F10", SDLK_F10, KMOD_NONE, key::kF10},
    {"Up", SDLK_UP, KMOD_NONE, key::kUp},
    {"Down", SDLK_DOWN, KMOD_NONE, key::kDown},
    {"Left", SDLK_LEFT, KMOD_NONE, key::kLeft},
    {"Right", SDLK_RIGHT, KMOD_NONE, key::kRight},
    {"Home", SDLK_HOME, KMOD_NONE, key::kHome},
    {"End", SDLK_END, KMOD_NONE, key::kEnd},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, key::kPgUp},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, key::kPgDn},
    {"Ins", SDLK_INSERT, KMOD_NONE, key::kIns},
    {"Del", SDLK_DELETE, KMOD_NONE, key::kDel},
    {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, key::kCtrlPgUp},
    {"Ctrl+PgDn", SDLK_PAGEDOWN, KMOD_RCTRL, key::kCtrlPgDn},
    {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, key::kUp},
    {"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, key::kPgDn},
    {"Ctrl+C", SDLK_c, KMOD_LCTRL, key::kCtrlC},
    {"Ctrl+Z", SDLK_z, KMOD_RCTRL, 26},
    {"Alt+X", SDLK_x, KMOD_LALT, Alt('x')},
    {"Alt+Shift+E", SDLK_e, KMOD_LALT | KMOD_LSHIFT, Alt('e')},
    {"Ctrl+Up gives 1", SDLK_UP, KMOD_LCTRL, 1},
};

TEST(SdlKeyTable, EveryKeyGivesItsKeyCode) {
  for (const SdlCase& c : kSdlCases) {
    // Every listed combination must be reported as a key rather than a window action or nothing.
    SdlKeyAction a = MapSdlKey(c.sym, c.mod);
    ASSERT_EQ(a.kind, SdlKeyAction::Kind::kKey) << c.name;
    EXPECT_EQ(CodeOf(a.key), c.code) << c.name;
  }
}

TEST(SdlKeyTable, CharacterKeysComeThroughTextInputOnly) {
  // Plain, shifted and AltGr keys leave the character to the layout's text input.
  EXPECT_EQ(MapSdlKey(SDLK_a, KMOD_NONE).kind, SdlKeyAction::Kind::kNone);
  EXPECT_EQ(MapSdlKey(SDLK_q, KMOD_RALT).kind, SdlKeyAction::Kind::kNone);
  EXPECT_EQ(MapSdlKey(SDLK_KP_8, KMOD_NUM).kind, SdlKeyAction::Kind::kNone);
  // Text events are dropped under Alt or Ctrl, where the key path supplies the code, but kept
  // under AltGr and Shift.
  EXPECT_FALSE(SdlTextSuppressed(KMOD_RALT));
  EXPECT_FALSE(SdlTextSuppressed(KMOD_LSHIFT));
  EXPECT_TRUE(SdlTextSuppressed(KMOD_LALT));
  EXPECT_TRUE(SdlTextSuppressed(KMOD_LCTRL));

  std::vector<KeyPair> keys = MapSdlText("y@\xc3\xa4\xe2\x82\xac");  // y @ ä €
  ASSERT_EQ(keys.size(), 3u);  // the euro sign has no code page 437 byte
  EXPECT_EQ(keys[0], (KeyPair{'y', 0x15}));
  EXPECT_EQ(keys[1], (KeyPair{'@', 0x03}));
  // The UTF-8 ä arrives as code page byte 0x84.
  EXPECT_EQ(keys[2].ascii, 0x84);
}

TEST(SdlKeyTable, WindowKeysStayWithTheWindow) {
  // F12 and the fullscreen keys are turned into window actions instead of being passed to the
  // program.
  EXPECT_EQ(MapSdlKey(SDLK_F12, KMOD_NONE).kind, SdlKeyAction::Kind::kScreenshot);
  EXPECT_EQ(MapSdlKey(SDLK_RETURN, KMOD_LALT).kind, SdlKeyAction::Kind::kToggleFullScreen);
  EXPECT_EQ(MapSdlKey(SDLK_F11, KMOD_NONE).kind, SdlKeyAction::Kind::kToggleFullScreen);
}
#endif

}  // namespace
}  // namespace durnax

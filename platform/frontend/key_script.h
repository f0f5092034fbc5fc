#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/clock.h"
#include "platform/pc/frontend.h"
#include "platform/pc/keyboard.h"

namespace durnax {

// A key script drives the program without a person: one command a line.
//   key NAME ...            keys by name (see KeyPairByName)
//   type TEXT               the rest of the line as typed characters
//   wait DURATION           let the program run that long on its clock (500ms, 2s)
//   wait-text "TEXT" [DUR]  run until TEXT is on the text screen (default limit 5s)
//   expect-text "TEXT"      TEXT must be on the text screen now
//   dump FILE               the text screen as 25 UTF-8 lines
//   dump-attr FILE          the attributes as 25 lines of 80 hexadecimal numbers
//   png FILE                the screen as a PNG picture
// Empty lines and lines starting with "#" are ignored. Keys are typed one at a time, each
// once the program has taken the previous one and at least a typist's gap later. When the
// commands are done, the script ends the program (exit 0, through its exit handler) the
// next time it waits for input, a typist's gap after the last key at the earliest.
class KeyScript : public InputScript {
 public:
  static constexpr int kExitScriptFailed = 3;
  static constexpr Micros kKeyGap = Millis(150);

  struct Command {
    enum class Kind { Keys, Wait, WaitText, ExpectText, Dump, DumpAttr, Png };
    Kind kind = Kind::Keys;
    int line = 0;
    std::vector<KeyPair> keys;
    Micros duration = 0;
    std::string text;  // code page 437 for the text commands, a file name otherwise
  };

  // Parses a script; false with a message naming the line for a malformed one.
  bool parse(const std::string& source, std::string& error);
  bool load(const std::string& path, std::string& error);

  void onInputWait(Machine& machine) override;
  // A text awaited by wait-text counts when it stands on the screen at any yield point,
  // looked at no more often than once a millisecond of the program's clock.
  void onYield(Machine& machine) override;

  // Writes the screen as a PNG; set by the program entry when a renderer is built in.
  std::function<bool(Machine&, const std::string& path, std::string& error)> writePng;

 private:
  bool step(Machine& machine);
  [[noreturn]] void fail(Machine& machine, const Command& c, const std::string& what);

  std::vector<Command> commands_;
  std::size_t next_ = 0;
  std::size_t keyIndex_ = 0;
  Micros lastKey_ = -kKeyGap;
  Micros deadline_ = -1;
  // The end of a wait that came just before: a wait after it counts from there, so that
  // "wait 1s" and "wait 2s" are "wait 3s" however busy the program was at the first end.
  Micros waitEnd_ = -1;
  bool finished_ = false;
  bool awaitedTextSeen_ = false;
  Micros lastLook_ = -1;
};

// A key by its script name: a single printable character, Enter Esc Tab S-Tab Backspace Space
// Ins Del Home End PgUp PgDn C-PgUp C-PgDn Up Down Left Right F1..F10, A-x (Alt and a letter),
// C-x (Ctrl and a letter); nothing for any other name.
std::optional<KeyPair> KeyPairByName(const std::string& name);

// The text screen as 25 UTF-8 lines (code page 437 translated, byte 0 as a blank) and the
// attributes as 25 lines of 80 two-digit hexadecimal numbers.
std::string ScreenTextDump(const Machine& machine);
std::string ScreenAttributeDump(const Machine& machine);
// Whether a code page 437 text stands on one row of the text screen.
bool ScreenContains(const Machine& machine, const std::string& cp437Text);

}  // namespace durnax

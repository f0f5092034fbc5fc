/*
 * Reads a key script, one command per line, and plays it against the machine. key and type push
 * keys; wait pauses on the machine's clock; wait-text and expect-text look for text on the text
 * screen; dump, dump-attr and png write the screen to files. parse fills commands_ and rewinds
 * playback. onInputWait runs step until a command has to wait, and onYield only looks for awaited
 * text. Keys are at least kKeyGap of clock time apart. A failure prints its script line and halts
 * with kExitScriptFailed; the end of the script halts with 0.
 */
#include "platform/frontend/key_script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/bytes/cp437.h"
#include "platform/pc/file_output.h"
#include "platform/pc/machine.h"
#include "platform/pc/pc_keys.h"
#include "platform/real6/number_text.h"

namespace durnax {
namespace {

// How long wait-text waits when no duration is given.
constexpr Micros kDefaultWaitTextLimit = 5 * kMicrosPerSecond;

// Digits, then "ms" or "s" with nothing between: "500ms" gives Millis(500), "2s" two seconds; no
// digits, another unit or a value above 100,000,000 fail.
bool ParseDuration(const std::string& s, Micros& out) {
  // An all-digit text gives npos, clamped to the size, so "500" has an empty unit and fails.
  const std::size_t i = std::min(s.find_first_not_of("0123456789"), s.size());
  std::int64_t value = 0;
  if (i == 0 || !ParseDecimalInteger(std::string_view(s).substr(0, i), value) ||
      value > 100'000'000)
    return false;
  const std::string unit = s.substr(i);
  if (unit == "ms") {
    out = Millis(value);
  } else if (unit == "s") {
    out = value * kMicrosPerSecond;
  } else {
    return false;
  }
  return true;
}

// A quoted text ("...") at the start of `rest`; the remainder follows it.
bool ParseQuoted(const std::string& rest, std::string& text, std::string& remainder) {
  if (rest.empty() || rest[0] != '"') return false;
  // No escapes: the text ends at the next quote, so "ab"c gives ab with c remaining.
  std::size_t end = rest.find('"', 1);
  if (end == std::string::npos) return false;
  text = rest.substr(1, end - 1);
  remainder = rest.substr(end + 1);
  return true;
}

std::string TrimBlanks(const std::string& s) {
  // Only spaces, tabs and carriage returns are trimmed; an all-blank line becomes empty.
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

std::optional<KeyPair> KeyPairByName(const std::string& name) {
  struct Named {
    const char* name;
    PcKey key;
    PcModifiers mods;
  };
  static const Named kNamed[] = {
      {"Enter", PcKey::kEnter, {}},
      {"Esc", PcKey::kEsc, {}},
      {"Tab", PcKey::kTab, {}},
      {"S-Tab", PcKey::kTab, {true, false, false}},
      {"Backspace", PcKey::kBackspace, {}},
      {"Ins", PcKey::kIns, {}},
      {"Del", PcKey::kDel, {}},
      {"Home", PcKey::kHome, {}},
      {"End", PcKey::kEnd, {}},
      {"PgUp", PcKey::kPgUp, {}},
      {"PgDn", PcKey::kPgDn, {}},
      {"C-PgUp", PcKey::kPgUp, {false, true, false}},
      {"C-PgDn", PcKey::kPgDn, {false, true, false}},
      {"Up", PcKey::kUp, {}},
      {"Down", PcKey::kDown, {}},
      {"Left", PcKey::kLeft, {}},
      {"Right", PcKey::kRight, {}},
  };
  for (const auto& n : kNamed)
    if (name == n.name) return SpecialKey(n.key, n.mods);
  if (name == "Space") return TypedCharacter(' ');
  // "F" with a digit is F1 to F10 or nothing: "F11" and "F0" give nullopt.
  if (int number = 0; name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
                      std::isdigit(static_cast<unsigned char>(name[1]))) {
    if (ParseDecimalInteger(std::string_view(name).substr(1), number) && number >= 1 &&
        number <= 10)
      return SpecialKey(static_cast<PcKey>(static_cast<int>(PcKey::kF1) + number - 1), {});
    return std::nullopt;
  }
  // Only A- and C- prefixes are known here; "S-Tab" is matched by the table above first.
  if (name.size() == 3 && name[1] == '-' && std::isalpha(static_cast<unsigned char>(name[2]))) {
    auto letter = static_cast<std::uint8_t>(name[2]);
    if (name[0] == 'A') return AltCharacter(letter);
    if (name[0] == 'C') return CtrlLetter(letter);
  }
  // A single printable character other than the blank, which must be written as Space since names
  // are split on blanks.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127)
    return TypedCharacter(static_cast<std::uint8_t>(name[0]));
  return std::nullopt;
}

namespace {

// The reason for a failure is dropped; callers report only the file name.
bool WriteFile(const std::string& path, const std::string& content) {
  std::string why;
  return WriteWholeFile(path, content, why);
}

}  // namespace

// Line numbers count blank and comment lines too, so errors name the line as it stands in the
// source. The first bad line returns false with the error.
bool KeyScript::parse(const std::string& source, std::string& error) {
  commands_.clear();
  std::istringstream in(source);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = TrimBlanks(raw);
    if (line.empty() || line[0] == '#') continue;
    std::size_t sp = line.find(' ');
    std::string verb = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : TrimBlanks(line.substr(sp + 1));
    Command c;
    c.line = lineNo;
    auto bad = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (verb == "key") {
      std::istringstream names(rest);
      std::string name;
      while (names >> name) {
        auto k = KeyPairByName(name);
        if (!k) return bad("unknown key \"" + name + "\"");
        c.keys.push_back(*k);
      }
      if (c.keys.empty()) return bad("key needs at least one key name");
    } else if (verb == "type") {
      // The rest of the raw line, as typed: blanks inside and at the end count.
      std::string text = sp == std::string::npos ? "" : raw.substr(raw.find("type") + 5);
      // getline leaves the carriage return of CRLF lines, which would otherwise be typed.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      // Each code page 437 byte of the converted text becomes one typed key.
      for (unsigned char ch : Utf8ToCp437(text)) c.keys.push_back(TypedCharacter(ch));
      if (c.keys.empty()) return bad("type needs a text");
    } else if (verb == "wait") {
      c.kind = Command::Kind::Wait;
      if (!ParseDuration(rest, c.duration)) return bad("wait needs a duration like 500ms or 2s");
    } else if (verb == "wait-text" || verb == "expect-text") {
      c.kind = verb == "wait-text" ? Command::Kind::WaitText : Command::Kind::ExpectText;
      std::string text, remainder;
      if (!ParseQuoted(rest, text, remainder)) return bad(verb + " needs a quoted text");
      c.text = Utf8ToCp437(text);
      remainder = TrimBlanks(remainder);
      // The default limit is set first; only wait-text may replace it, since expect-text looks
      // once.
      c.duration = kDefaultWaitTextLimit;
      if (!remainder.empty()) {
        if (c.kind == Command::Kind::ExpectText) return bad("expect-text takes no duration");
        if (!ParseDuration(remainder, c.duration)) return bad("bad duration \"" + remainder + "\"");
      }
    } else if (verb == "dump" || verb == "dump-attr" || verb == "png") {
      c.kind = verb == "dump"        ? Command::Kind::Dump
               : verb == "dump-attr" ? Command::Kind::DumpAttr
                                     : Command::Kind::Png;
      if (rest.empty()) return bad(verb + " needs a file name");
      // For these commands the text holds the file name.
      c.text = rest;
    } else {
      return bad("unknown command \"" + verb + "\"");
    }
    commands_.push_back(std::move(c));
  }
  // Playback starts at the first command and its first key.
  next_ = 0;
  keyIndex_ = 0;
  return true;
}

bool KeyScript::load(const std::string& path, std::string& error) {
  // Looked at before opening: a directory would read as an empty script, and opening a
  // FIFO waits for a writer that may never come.
  std::error_code ec;
  // The error_code overload does not throw; a missing path passes these checks and fails at the
  // open below.
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(st)) {
    error = "cannot read script " + path + ": it is a directory";
    return false;
  }
  if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
    error = "cannot read script " + path + ": not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), error);
}

void KeyScript::fail(Machine& machine, const Command& c, const std::string& what) {
  // Set first, so onInputWait and onYield do nothing more.
  finished_ = true;
  std::cerr << "script line " << c.line << ": " << what << "\n";
  machine.halt(kExitScriptFailed);
}

void KeyScript::onInputWait(Machine& machine) {
  if (finished_) return;
  // Runs every command that completes at once, stopping at one that must wait or has pushed a key.
  while (step(machine)) {
  }
}

void KeyScript::onYield(Machine& machine) {
  // Looks only while a wait-text is current and not yet seen.
  if (finished_ || awaitedTextSeen_ || next_ >= commands_.size()) return;
  const Command& c = commands_[next_];
  if (c.kind != Command::Kind::WaitText) return;
  Micros now = machine.clock.now();
  // At most one look per millisecond of clock time; lastLook_ below 0 means no look yet.
  if (lastLook_ >= 0 && now - lastLook_ < Millis(1)) return;
  lastLook_ = now;
  // Kept until the command completes, so a text seen here counts even if the screen changes before
  // step runs.
  awaitedTextSeen_ = ScreenContains(machine, c.text);
}

// Runs the current command as far as it goes now; true to go on with the next one.
bool KeyScript::step(Machine& machine) {
  Micros now = machine.clock.now();
  if (next_ >= commands_.size()) {
    // The end of the script comes when a next key would have: a program that only looks
    // for more keys after the last one (the answer that ends it) still finishes its steps.
    if (now - lastKey_ < kKeyGap) return false;
    finished_ = true;
    machine.halt(0);
  }
  const Command& c = commands_[next_];
  auto done = [&] {
    // Keeps a wait's deadline for a following wait, so waits add up from it: a 500ms wait from 0
    // followed by a 200ms wait ends at 700ms even if step runs at 520ms. Any other command clears
    // it to -1.
    waitEnd_ = c.kind == Command::Kind::Wait ? deadline_ : -1;
    ++next_;
    keyIndex_ = 0;
    deadline_ = -1;
    awaitedTextSeen_ = false;
    return true;
  };
  switch (c.kind) {
    case Command::Kind::Keys:
      // One key per call, at least kKeyGap after the previous one; false even after the last key,
      // so the next command starts on a later call.
      if (now - lastKey_ < kKeyGap) return false;
      machine.keyboard.push(c.keys[keyIndex_++]);
      lastKey_ = now;
      if (keyIndex_ >= c.keys.size()) done();
      return false;
    case Command::Kind::Wait:
      // The deadline is set once, on the command's first step.
      if (deadline_ < 0) deadline_ = (waitEnd_ >= 0 ? waitEnd_ : now) + c.duration;
      if (now < deadline_) return false;
      return done();
    case Command::Kind::WaitText:
      if (deadline_ < 0) deadline_ = now + c.duration;
      // Seen either by onYield since the command began or by this look.
      if (awaitedTextSeen_ || ScreenContains(machine, c.text)) return done();
      // Past the deadline the script fails; before it, step returns false to try again later.
      if (now >= deadline_) fail(machine, c, "text \"" + Cp437ToUtf8(c.text) + "\" did not appear");
      return false;
    case Command::Kind::ExpectText:
      // Looks once; after a failure done still moves on, but finished_ stops playback.
      if (!ScreenContains(machine, c.text))
        fail(machine, c, "text \"" + Cp437ToUtf8(c.text) + "\" is not on the screen");
      return done();
    case Command::Kind::Dump:
      if (!WriteFile(c.text, ScreenTextDump(machine))) fail(machine, c, "cannot write " + c.text);
      return done();
    case Command::Kind::DumpAttr:
      if (!WriteFile(c.text, ScreenAttributeDump(machine)))
        fail(machine, c, "cannot write " + c.text);
      return done();
    case Command::Kind::Png: {
      // writePng is an optional hook; without it the message stays as set here.
      std::string error = "no picture renderer in this build";
      if (!writePng || !writePng(machine, c.text, error)) fail(machine, c, error);
      return done();
    }
  }
  return false;
}

std::string ScreenTextDump(const Machine& machine) {
  std::string out;
  // Rows and columns count from 1; cells holding 0 show as blanks, and the dump is UTF-8 with a
  // newline after each row.
  for (int row = 1; row <= TextVideo::kRows; ++row) {
    for (int col = 1; col <= TextVideo::kColumns; ++col) {
      std::uint8_t ch = machine.video.character(col, row);
      AppendUtf8(out, ch == 0 ? U' ' : Cp437ToUnicode(ch));
    }
    out += '\n';
  }
  return out;
}

std::string ScreenAttributeDump(const Machine& machine) {
  std::string out;
  // Room for two hex digits and the terminating zero.
  char hex[4];
  for (int row = 1; row <= TextVideo::kRows; ++row) {
    for (int col = 1; col <= TextVideo::kColumns; ++col) {
      // Two uppercase hex digits per cell, blank-separated.
      std::snprintf(hex, sizeof hex, "%02X", machine.video.attribute(col, row));
      if (col > 1) out += ' ';
      out += hex;
    }
    out += '\n';
  }
  return out;
}

bool ScreenContains(const Machine& machine, const std::string& cp437Text) {
  // An empty text is always found.
  if (cp437Text.empty()) return true;
  for (int row = 1; row <= TextVideo::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= TextVideo::kColumns; ++col)
      line += static_cast<char>(machine.video.character(col, row));
    // Each row is searched on its own, so a text split across two rows is not found.
    if (line.find(cp437Text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace durnax

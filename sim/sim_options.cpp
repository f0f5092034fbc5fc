/*
 * Parses simulator options from key/value text into SimOptions. ParseSimOptionList splits a
 * comma-separated list and hands each item to SetSimOption, which works on a copy so that a bad
 * key or value leaves the caller's options untouched. The list parse also commits only after every
 * item has succeeded. SimOptionHelp renders the option table for help text.
 */
#include "sim/sim_options.h"

#include "platform/real6/number_text.h"

namespace durnax::sim {
namespace {

bool ParseRate(const std::string& s, double& v) {
  // Rates are probabilities from 0 to 1 inclusive.
  return ParseDecimalNumber(s, v) && v >= 0 && v <= 1;
}

bool ParseFlag(const std::string& s, bool& v) {
  // An empty value counts as true, so a bare key in a list such as "sim:silent-start" sets the
  // flag; the comma expression assigns first and then returns true.
  if (s.empty() || s == "1" || s == "on" || s == "yes" || s == "true") return v = true, true;
  if (s == "0" || s == "off" || s == "no" || s == "false") return v = false, true;
  return false;
}

// Parameter numbers joined by "+" ("12+40"): the option list itself is separated by commas.
bool ParseNumberList(const std::string& s, std::vector<int>& out) {
  std::vector<int> numbers;
  std::size_t pos = 0;
  // The <= bound makes the piece after the last "+" get parsed too; "12+40" yields 12 and 40, and
  // each number must lie in 1..600.
  while (pos <= s.size()) {
    std::size_t plus = s.find('+', pos);
    if (plus == std::string::npos) plus = s.size();
    int n = 0;
    if (!ParseDecimalInteger(s.substr(pos, plus - pos), n) || n < 1 || n > 600) return false;
    numbers.push_back(n);
    pos = plus + 1;
  }
  // out is replaced only when every number has parsed.
  out = std::move(numbers);
  return true;
}

}  // namespace

bool IsSimFlag(const std::string& key) {
  return key == "silent-start" || key == "ignition-off" || key == "whole-frames";
}

bool SetSimOption(SimOptions& o, const std::string& key, const std::string& value,
                  std::string& error) {
  // Changes go to a copy that replaces o only once the value is accepted.
  SimOptions n = o;
  bool ok = true;
  if (key == "data-dir") {
    n.dataDir = value;
    // An empty data directory is rejected.
    ok = !value.empty();
  } else if (key == "baud") {
    ok = ParseDecimalInteger(value, n.baud) && n.baud >= 50 && n.baud <= 115200;
  } else if (key == "silent-start") {
    ok = ParseFlag(value, n.silentStart);
  } else if (key == "ignition-off") {
    ok = ParseFlag(value, n.ignitionOff);
  } else if (key == "whole-frames") {
    ok = ParseFlag(value, n.wholeFrames);
  } else if (key == "seed") {
    ok = ParseDecimalInteger(value, n.seed);
  } else if (key == "noise") {
    ok = ParseRate(value, n.noiseRate);
  } else if (key == "checksum-errors") {
    ok = ParseRate(value, n.checksumErrorRate);
  } else if (key == "framing-errors") {
    ok = ParseRate(value, n.framingErrorRate);
  } else if (key == "drop-replies") {
    ok = ParseRate(value, n.dropReplyRate);
  } else if (key == "silence-at") {
    ok = ParseDecimalNumber(value, n.silenceAt) && n.silenceAt >= 0;
  } else if (key == "silence-for") {
    ok = ParseDecimalNumber(value, n.silenceFor) && n.silenceFor >= 0;
  } else if (key == "version-after-silence") {
    // Any text is accepted, the empty one included.
    n.versionAfterSilence = value;
  } else if (key == "refuse-writes") {
    ok = ParseNumberList(value, n.refusedWrites);
  } else if (key == "silent-after-writes") {
    ok = ParseDecimalInteger(value, n.silentAfterWrites);
  } else {
    error = "unknown simulator option \"" + key + "\"";
    return false;
  }
  if (!ok) {
    error = "bad value \"" + value + "\" for simulator option \"" + key + "\"";
    return false;
  }
  o = n;
  return true;
}

bool ParseSimOptionList(SimOptions& o, const std::string& list, std::string& error) {
  SimOptions n = o;
  std::size_t pos = 0;
  // An empty list changes nothing; the <= bound reads the item after the last comma, and empty
  // items, as in "a,,b", are skipped.
  while (pos <= list.size() && !list.empty()) {
    std::size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    const std::string item = list.substr(pos, comma - pos);
    if (!item.empty()) {
      const std::size_t eq = item.find('=');
      const std::string key = item.substr(0, eq);
      // An item without "=" gets the value "", which a flag reads as true and any other key passes
      // to its own parser.
      const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
      if (!SetSimOption(n, key, value, error)) return false;
    }
    pos = comma + 1;
  }
  o = n;
  return true;
}

std::string SimOptionHelp(std::string_view prefix) {
  struct Line {
    const char* option;
    const char* text;
  };
  static constexpr Line kLines[] = {
      {"baud=N", "the converter's line rate (default 9600)"},
      {"silent-start", "stream nothing until woken with 0x1B 0xA5"},
      {"ignition-off", "ignition off: EEPROM status \"P\", EEPROM reads \"Z\""},
      {"whole-frames", "write each frame at once, as a peer with a buffer does"},
      {"data-dir=DIR", "description files (default: the shipped ones)"},
      {"seed=N", "seed of the fault injector"},
      {"noise=RATE", "stray characters, probability per frame"},
      {"checksum-errors=RATE", "wrong checksums, probability per long reply"},
      {"framing-errors=RATE", "framing errors, probability per character"},
      {"drop-replies=RATE", "replies that never come, probability per command"},
      {"silence-at=SEC", "go silent SEC seconds after start ..."},
      {"silence-for=SEC", "... for SEC seconds"},
      {"version-after-silence=TEXT", "report this software version after the silence"},
      {"refuse-writes=N+N...", "parameters whose writes are ignored"},
      {"silent-after-writes=N", "go silent for good after N parameter writes"},
  };
  constexpr std::size_t kTextColumn = 25;
  std::string help;
  for (const Line& line : kLines) {
    const std::size_t lineStart = help.size();
    help.append(2, ' ');
    help.append(prefix);
    help.append(line.option);
    const std::size_t width = help.size() - lineStart;
    // Pads the description to column 25, or uses two spaces once the option reaches it; with
    // prefix "--", "  --baud=N" is 10 wide and gets 15 spaces.
    help.append(width < kTextColumn ? kTextColumn - width : 2, ' ');
    help.append(line.text);
    help.push_back('\n');
  }
  return help;
}

}  // namespace durnax::sim

// Build tool: turns the readable list of default error texts into ERR_DEF.DAT, 256 records
// of a length byte and 16 character bytes (unused bytes 0), one per error number 0..255.
// Numbers without a line are named by their number. Any malformed line stops the build.
//
//   make_err_def <err_def.txt> <ERR_DEF.DAT>

#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// One record is written for each error number 0..255.
constexpr int kEntries = 256;
constexpr std::size_t kTextChars = 16;

// Returns false so that a caller can write return Fail(...) on a single line.
bool Fail(const std::string& where, const std::string& why) {
  std::cerr << where << ": " << why << "\n";
  return false;
}

bool Parse(std::istream& in, const std::string& source, std::array<std::string, kEntries>& texts,
           std::array<bool, kEntries>& given) {
  std::string line;
  // The counter advances on blank and comment lines too, so a message names the true file line.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = source + ":" + std::to_string(number);
    // Drops the carriage return of a CRLF line ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    std::size_t i = 0;
    int error = 0;
    // The 1000 bound keeps int from overflowing. For "12345 x", parsing stops at 1234 with i on
    // '5', which is not a blank, so the line fails below.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && error < 1000) {
      error = error * 10 + (line[i++] - '0');
    }
    // Rejects a line with no leading digits, or digits with nothing after them; "7 " passes with
    // an empty text.
    if (i == 0 || i >= line.size() || line[i] != ' ') {
      return Fail(where, "expected a number, a blank and a text");
    }
    if (error >= kEntries) return Fail(where, "error number above 255");
    if (given[error]) return Fail(where, "error " + std::to_string(error) + " given twice");
    std::string text = line.substr(i + 1);
    if (text.size() > kTextChars) return Fail(where, "text longer than 16 characters");
    texts[error] = text;
    given[error] = true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_err_def <err_def.txt> <ERR_DEF.DAT>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  std::array<std::string, kEntries> texts;
  std::array<bool, kEntries> given{};
  if (!Parse(in, argv[1], texts, given)) return 1;

  std::string out;
  for (int n = 0; n < kEntries; ++n) {
    // A number without a line gets its digits as text: error 42 becomes length byte 2, "42" and 14
    // zero bytes.
    const std::string text = given[n] ? texts[n] : std::to_string(n);
    out += static_cast<char>(text.size());
    out += text;
    // Each record is 1 + 16 = 17 bytes, so the file is 256 x 17 = 4352 bytes.
    out.append(kTextChars - text.size(), '\0');
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  // Checking after close catches a failed open, write or flush alike.
  if (!file) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}

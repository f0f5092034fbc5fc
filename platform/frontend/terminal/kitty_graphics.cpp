/*
 * Encodes bytes as padded base64 and wraps a base64 PNG into one or more APC "G" commands of at
 * most 4096 payload bytes each. Only the first command carries the display keys and the cell size;
 * m=1 on a command says more chunks follow, and m=0 ends the picture.
 */
#include "platform/frontend/terminal/kitty_graphics.h"

#include <algorithm>

namespace durnax {
namespace {

// The protocol takes at most 4096 bytes of payload a command.
constexpr std::size_t kChunk = 4096;

}  // namespace

std::string Base64(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Each full group of three bytes becomes four digits of six bits each, highest bits first.
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two leftover bytes: two give three digits and one '=', one gives two digits and "==";
  // e.g. 4 bytes encode as four digits, then two more and "==".
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    const unsigned v = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string KittyPicture(std::span<const std::uint8_t> png, int columns, int rows) {
  const std::string payload = Base64(png);
  std::string out;
  out.reserve(payload.size() + payload.size() / kChunk * 16 + 64);
  std::size_t at = 0;
  // A do-while, so an empty payload still sends one command with the keys and m=0.
  do {
    const std::size_t n = std::min(kChunk, payload.size() - at);
    const bool more = at + n < payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,i=1,p=1,q=2,C=1,c=" + std::to_string(columns) +
             ",r=" + std::to_string(rows) + ",";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(payload, at, n);
    out += "\x1b\\";
    at += n;
  } while (at < payload.size());
  return out;
}

}  // namespace durnax

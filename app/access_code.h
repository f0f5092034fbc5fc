#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

struct Durnax;

// The access code of "Parameter password": the program shows a challenge of five decimal
// digits, and a service desk that holds the access key answers with the response to it.
// The response is the keyed hash HMAC-SHA-256 of the challenge's five digits (ASCII, with
// leading zeros) under the key, its first eight bytes read as a big-endian number, modulo
// 100000. Only the key makes a response: the program holds no formula that gives one away.

constexpr std::uint32_t kAccessChallenges = 100000;
// A key file holds the key's bytes as they stand, 16 to 4096 of them.
constexpr std::size_t kAccessKeyMinBytes = 16;
constexpr std::size_t kAccessKeyMaxBytes = 4096;
constexpr int kAccessTries = 3;

// The key's bytes; wiped when the key goes.
class AccessKey {
 public:
  AccessKey() = default;
  AccessKey(const AccessKey&) = delete;
  AccessKey& operator=(const AccessKey&) = delete;
  ~AccessKey();
  // Takes the bytes over; `bytes` is left empty.
  void Set(std::vector<unsigned char>& bytes);
  bool Empty() const { return bytes_.empty(); }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

// The challenge as it is shown and hashed: five digits.
std::string AccessCodeText(std::uint32_t code);
// The response to a challenge (0..99999) under a key that is not empty.
std::uint32_t AccessResponse(const std::vector<unsigned char>& key, std::uint32_t challenge);
// A challenge from the system's cryptographic random source, so that no run can be made to
// show a challenge whose answer was seen before.
std::uint32_t DrawAccessChallenge();
// Whether the typed answer is the response: a decimal number of at most five digits,
// compared in constant time.
bool AccessAnswerRight(const std::vector<unsigned char>& key, std::uint32_t challenge,
                       std::string_view answer);

// Reads the key file that the settings name (a host path; a relative one lies in the
// project directory), once at start-up. A file that cannot be used leaves the program
// without a key and says why in a warning, which never shows the key.
void LoadAccessKey(Durnax& d);
// "Parameter password": the challenge, the answer, full access on the right one. Three
// wrong answers per run; after them, and without a key, no answer is taken.
void AccessCodeEntry(Durnax& d);

}  // namespace durnax

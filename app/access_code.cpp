/*
 * Makes and checks the access code of "Parameter password" and loads the key it rests on.
 * LoadAccessKey fills the AccessKey held in AppState. AccessCodeEntry draws a challenge, asks for
 * the answer and hands it with that key to AccessAnswerRight. AccessAnswerRight rebuilds the
 * expected code through AccessResponse and AccessCodeText and compares the two texts. The count of
 * wrong answers and the flag for the missing-key warning live in AppState and hold across entries
 * for the whole run.
 */
#include "app/access_code.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>

#include "app/durnax.h"
#include "link/line_connection.h"
#include "platform/pc/secret_file.h"
#include "platform/real6/number_format.h"
#include "platform/real6/number_text.h"
#include "ui/conversions.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"

namespace durnax {
namespace {

// Width of every code text. Five digits cover 0 to 99999, the whole range of kAccessChallenges, so
// AccessCodeText never meets a number longer than its padding.
constexpr int kCodeDigits = 5;
constexpr std::string_view kNoKey = "No access key is configured (ACCESSKEYFILE in DURNAX.INI)";
constexpr std::string_view kLocked = "Three wrong codes: restart DURNAX to try again";

}  // namespace

// Overwrites the key bytes before the vector frees their memory.
AccessKey::~AccessKey() {
  if (!bytes_.empty()) OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

// The old key is wiped before the swap. Afterwards `bytes` holds that old buffer, which is wiped
// again and cleared, so only this object keeps the new key.
void AccessKey::Set(std::vector<unsigned char>& bytes) {
  if (!bytes_.empty()) OPENSSL_cleanse(bytes_.data(), bytes_.size());
  bytes_.swap(bytes);
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  bytes.clear();
}

std::string AccessCodeText(std::uint32_t code) {
  // The modulo keeps any input to five digits: 123456 gives "23456", and 42 gives "42", which is
  // then padded to "00042".
  std::string text = std::to_string(code % kAccessChallenges);
  text.insert(0, kCodeDigits - text.size(), '0');
  return text;
}

std::uint32_t AccessResponse(const std::vector<unsigned char>& key, std::uint32_t challenge) {
  const std::string message = AccessCodeText(challenge);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int length = 0;
  // The hashed message is the padded text, not the number's bytes: challenge 42 is hashed as the
  // five characters "00042".
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), &length);
  std::uint64_t value = 0;
  // The first eight bytes of the 32-byte SHA-256 tag, highest byte first, form a 64-bit number,
  // and its remainder by 100000 is the response.
  for (int i = 0; i < 8; ++i) value = (value << 8) | mac[i];
  return static_cast<std::uint32_t>(value % kAccessChallenges);
}

std::uint32_t DrawAccessChallenge() {
  // Drawn without bias: values of the top partial range are drawn again.
  constexpr std::uint32_t kLimit = 0xFFFFFFFFu / kAccessChallenges * kAccessChallenges;
  for (;;) {
    std::array<unsigned char, 4> b{};
    // When RAND_bytes reports a failure, its bytes are not used and the loop draws again.
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) continue;
    const std::uint32_t v = static_cast<std::uint32_t>(b[0]) << 24 |
                            static_cast<std::uint32_t>(b[1]) << 16 |
                            static_cast<std::uint32_t>(b[2]) << 8 | b[3];
    if (v < kLimit) return v % kAccessChallenges;
  }
}

bool AccessAnswerRight(const std::vector<unsigned char>& key, std::uint32_t challenge,
                       std::string_view answer) {
  // Without a key no answer is right, whatever is typed.
  if (key.empty()) return false;
  const std::string trimmed = Trim(answer);
  std::uint32_t typed = 0;
  // Length is tested before parsing, so six characters such as "000042" never count as a number
  // even though their value fits. Blanks around the answer are trimmed first.
  const bool number = trimmed.size() <= static_cast<std::size_t>(kCodeDigits) &&
                      ParseDecimalInteger(trimmed, typed) && typed < kAccessChallenges;
  // Both sides are five digits, compared without an early end; a text that is no number
  // is compared as a code no response has.
  const std::string given = number ? AccessCodeText(typed) : std::string(kCodeDigits, 'x');
  const std::string expected = AccessCodeText(AccessResponse(key, challenge));
  // `number` is tested only after the comparison, so both kinds of answer go through the same full
  // comparison.
  return CRYPTO_memcmp(given.data(), expected.data(), kCodeDigits) == 0 && number;
}

void LoadAccessKey(Durnax& d) {
  const std::string& name = d.config.accessKeyFile;
  // An empty setting means no key file: the key stays empty, and AccessCodeEntry tells of this
  // once, when an answer is typed.
  if (name.empty()) return;
  std::filesystem::path path(name);
  // A relative name is resolved against the machine's current directory.
  if (path.is_relative()) path = d.machine.files.currentDirectory() / path;
  std::vector<unsigned char> bytes;
  std::string error;
  if (ReadSecretFile(path, name, kAccessKeyMinBytes, kAccessKeyMaxBytes, bytes, error)) {
    // On success the key takes the bytes over, and the local vector is left wiped and empty.
    d.app.accessKey.Set(bytes);
    return;
  }
  // The message names the file to fix in full, however long its path: wrapped, not cut.
  ShowLongWarning(d, {"Access key " + name + ": " + error});
}

void AccessCodeEntry(Durnax& d) {
  AppState& app = d.app;
  // Once the limit is reached no challenge is drawn. A right answer does not reset the count.
  if (app.wrongAccessCodes >= kAccessTries) {
    ShowWarning(d, kLocked, false);
    return;
  }
  const std::uint32_t challenge = DrawAccessChallenge();
  const std::string answer = AskText(d, "Random=" + IntText(challenge, kCodeDigits) + " Code= ");
  if (Trim(answer).empty()) return;  // Esc, or nothing typed: no try
  // The key is checked only after the question, so the missing key is told only when an answer was
  // typed, and only once per run. Such answers do not count as wrong.
  if (app.accessKey.Empty()) {
    if (!app.noAccessKeyShown) ShowWarning(d, kNoKey, true);
    app.noAccessKeyShown = true;
    return;
  }
  if (AccessAnswerRight(app.accessKey.Bytes(), challenge, answer)) {
    d.config.userLevel = 0;
  } else {
    ++app.wrongAccessCodes;
  }
}

}  // namespace durnax

#pragma once
#include <cstdint>
#include <deque>
#include <optional>

namespace durnax {

// One key as the BIOS keyboard buffer holds it: the character code (0 for an extended key)
// and the scan code.
struct KeyPair {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
  bool operator==(const KeyPair&) const = default;
};

// The BIOS keyboard queue. It holds 15 keys like the BIOS buffer; a key typed into a full
// buffer is dropped.
class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;

  bool push(KeyPair key);
  bool empty() const { return queue_.empty(); }
  std::size_t size() const { return queue_.size(); }
  std::optional<KeyPair> pop();
  void clear() { queue_.clear(); }

 private:
  std::deque<KeyPair> queue_;
};

}  // namespace durnax

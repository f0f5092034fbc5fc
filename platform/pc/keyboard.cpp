/*
 * A bounded FIFO of keys: push refuses a key once kCapacity are queued, and pop gives the oldest
 * key, or nothing when the queue is empty.
 */
#include "platform/pc/keyboard.h"

namespace durnax {

bool Keyboard::push(KeyPair key) {
  if (queue_.size() >= kCapacity) return false;
  queue_.push_back(key);
  return true;
}

std::optional<KeyPair> Keyboard::pop() {
  if (queue_.empty()) return std::nullopt;
  KeyPair k = queue_.front();
  queue_.pop_front();
  return k;
}

}  // namespace durnax

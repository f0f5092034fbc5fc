#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <utility>

namespace durnax {

// A configuration table indexed by numbers that come from outside (the converter, files,
// other tables): a number outside the table reads and writes its spare entry, so a damaged
// record shows the spare's harmless contents instead of memory behind the table. Writers
// that must not touch the spare check Holds first.
template <class T, std::size_t N, std::size_t Spare>
class SpareTable : public std::array<T, N> {
  static_assert(Spare < N);

 public:
  static constexpr std::size_t kSpare = Spare;

  static constexpr bool Holds(std::integral auto n) {
    return std::cmp_greater_equal(n, 0) && std::cmp_less(n, N);
  }
  static constexpr std::size_t IndexOf(std::integral auto n) {
    return Holds(n) ? static_cast<std::size_t>(n) : Spare;
  }

  T& operator[](std::integral auto n) { return std::array<T, N>::operator[](IndexOf(n)); }
  const T& operator[](std::integral auto n) const {
    return std::array<T, N>::operator[](IndexOf(n));
  }
  // No throwing lookup beside the mapping one.
  T& at(std::size_t) = delete;
  const T& at(std::size_t) const = delete;
};

}  // namespace durnax

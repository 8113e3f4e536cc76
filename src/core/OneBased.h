// A table numbered 1 to N, as the game numbers its ships, planets, farspan
// slots and alien entries, so a record's number indexes its entry directly.
// Callers keep their numbers within 1 to N; a number outside names no entry
// (checked in debug builds).
#pragma once
#include <array>
#include <cassert>
#include <cstddef>

template <typename T, int N>
class OneBased {
    static_assert(N >= 1, "a table holds at least entry 1");

  public:
    static constexpr bool Holds(int n) { return n >= 1 && n <= N; }

    T& operator[](int n) { return entries_[Index(n)]; }
    const T& operator[](int n) const { return entries_[Index(n)]; }

  private:
    static std::size_t Index(int n) {
        assert(Holds(n));
        return static_cast<std::size_t>(n - 1);
    }

    std::array<T, static_cast<std::size_t>(N)> entries_{};
};

// Keyboard keys the game and its tools read; the names are the ones input scripts use.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Escape, Return, LeftShift, Tab, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftControl, RightControl, Delete,
};

inline constexpr int kKeyCount = static_cast<int>(Key::Delete) + 1;

template <>
struct EnumNames<Key> {
  static constexpr EnumEntry entries[] = {
      {"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}, {"F", 5}, {"G", 6}, {"H", 7}, {"I", 8},
      {"J", 9}, {"K", 10}, {"L", 11}, {"M", 12}, {"N", 13}, {"O", 14}, {"P", 15}, {"Q", 16},
      {"R", 17}, {"S", 18}, {"T", 19}, {"U", 20}, {"V", 21}, {"W", 22}, {"X", 23}, {"Y", 24},
      {"Z", 25}, {"Alpha0", 26}, {"Alpha1", 27}, {"Alpha2", 28}, {"Alpha3", 29}, {"Alpha4", 30},
      {"Alpha5", 31}, {"Alpha6", 32}, {"Alpha7", 33}, {"Alpha8", 34}, {"Alpha9", 35},
      {"UpArrow", 36}, {"DownArrow", 37}, {"LeftArrow", 38}, {"RightArrow", 39}, {"Space", 40},
      {"Escape", 41}, {"Return", 42}, {"LeftShift", 43}, {"Tab", 44}, {"Backspace", 45},
      {"F1", 46}, {"F2", 47}, {"F3", 48}, {"F4", 49}, {"F5", 50}, {"F6", 51}, {"F7", 52},
      {"F8", 53}, {"F9", 54}, {"F10", 55}, {"F11", 56}, {"F12", 57}, {"LeftControl", 58},
      {"RightControl", 59}, {"Delete", 60},
  };
};
namespace detail {
consteval bool KeyNamesInOrder() {
  for (std::size_t i = 0; i < std::size(EnumNames<Key>::entries); ++i) {
    if (EnumNames<Key>::entries[i].value != static_cast<int>(i)) return false;
  }
  return std::size(EnumNames<Key>::entries) == static_cast<std::size_t>(kKeyCount);
}
}  // namespace detail
static_assert(detail::KeyNamesInOrder(), "every key needs its name, in enum order");

/// The key's name as content and input scripts write it ("W", "Alpha1", "LeftShift").
[[nodiscard]] std::string_view KeyName(Key key);
/// The key of a name; empty when no key has it (names are case-sensitive).
[[nodiscard]] std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine

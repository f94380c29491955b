// Reading what a designer typed into the layout tools' fields.
#pragma once

#include <charconv>
#include <string_view>

namespace critlets {

/// A whole decimal number and nothing else ("12", "-3"; not "12x", " 12", "1.5" or ""); false
/// leaves `value` as it was.
inline bool ParseWholeNumber(std::string_view text, int& value) {
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace critlets
